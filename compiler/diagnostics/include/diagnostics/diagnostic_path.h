// Execution paths attached to diagnostics: sequences of events that explain
// how a problem arises.
#pragma once

#include "containers/heap_vector.h"
#include "diagnostics/location.h"

class pp_context;

// Index of an event in its path; -1 is unknown. "%@" prints it one-based.
typedef int diagnostic_event_id;
constexpr diagnostic_event_id UNKNOWN_EVENT_ID = -1;

struct diagnostic_event_meaning {
    int verb = 0;      // none, acquire, release, enter, exit, call, return, branch, danger
    int noun = 0;      // none, taint, sensitive, function, lock, memory, resource
    int property = 0;  // none, true, false
};

const char* maybe_get_verb_str(int verb);
const char* maybe_get_noun_str(int noun);
const char* maybe_get_property_str(int property);
void diagnostic_event_meaning_dump(const diagnostic_event_meaning& meaning, pp_context* printer);

struct event_description {
    const char* text;
    bool owned;  // the caller frees text
};

class diagnostic_event {
public:
    virtual ~diagnostic_event();
    virtual location_t location() const = 0;
    virtual const void* function() const = 0;
    virtual int stack_depth() const = 0;
    virtual event_description description(bool can_colorize) const = 0;
    virtual const void* logical_location() const;
    virtual diagnostic_event_meaning meaning() const;
};

class basic_path_event : public diagnostic_event {
public:
    basic_path_event(location_t loc, const void* function, int depth, char* owned_text);
    ~basic_path_event() override;
    location_t location() const override { return loc; }
    const void* function() const override { return fn; }
    int stack_depth() const override { return depth; }
    event_description description(bool can_colorize) const override;

private:
    location_t loc;
    const void* fn;
    int depth;
    char* text;
};

class diagnostic_event_path {
public:
    virtual ~diagnostic_event_path();
    virtual unsigned event_count() const = 0;
    virtual const diagnostic_event& event_at(unsigned i) const = 0;

    // The first event in a function (or at a nonzero depth).
    bool first_event_in_function(unsigned* out_index) const;
    bool interprocedural() const;
};

class basic_event_path : public diagnostic_event_path {
public:
    explicit basic_event_path(pp_context* printer) : printer(printer) {}
    ~basic_event_path() override;
    unsigned event_count() const override;
    const diagnostic_event& event_at(unsigned i) const override;

    diagnostic_event_id add_event(location_t loc, const void* function, int depth, const char* format, ...);

private:
    heap_vector<basic_path_event*> events;
    pp_context* printer;
};
