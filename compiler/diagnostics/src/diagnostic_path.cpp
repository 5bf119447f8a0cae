// Execution paths: events, the simple path clients fill, and the queries
// the outputs use.

#include "diagnostics/diagnostic_path.h"

#include <cerrno>
#include <cstdlib>

#include "diagnostics/annotated_location.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"
#include "diagnostics/pretty_printer.h"
#include "support/alloc_or_exit.h"

namespace {

// Range check shared by the three lookups below; the name passed in identifies the lookup that
// failed. Index 0 gives null in each of their tables, which stands for an unspecified value.
const char* word(const char* const* words, int count, int index, const char* function)
{
    if (index < 0 || index >= count)
        internal_check_failed(__FILE__, __LINE__, function);
    return words[index];
}

}  // namespace

const char* maybe_get_verb_str(int verb)
{
    static const char* const words[] = {nullptr, "acquire", "release", "enter", "exit",
                                        "call",  "return",  "branch",  "danger"};
    // The count is written by hand and must change together with the table.
    return word(words, 9, verb, "maybe_get_verb_str");
}

const char* maybe_get_noun_str(int noun)
{
    static const char* const words[] = {nullptr, "taint", "sensitive", "function", "lock", "memory", "resource"};
    return word(words, 7, noun, "maybe_get_noun_str");
}

const char* maybe_get_property_str(int property)
{
    static const char* const words[] = {nullptr, "true", "false"};
    return word(words, 3, property, "maybe_get_property_str");
}

// Unspecified parts are left out along with their comma: verb 1, noun 5 and property 0 print as
// {verb: 'acquire', noun: 'memory'}.
void diagnostic_event_meaning_dump(const diagnostic_event_meaning& meaning, pp_context* printer)
{
    bool need_comma = false;
    // Captures need_comma by reference, so each printed part tells the next one to put a comma
    // first.
    auto part = [&](const char* format, const char* text) {
        if (!text)
            return;
        if (need_comma)
            pp_put_string(printer, ", ");
        pp_format_and_put(printer, format, text);
        need_comma = true;
    };
    pp_put_char(printer, '{');
    part("verb: %qs", maybe_get_verb_str(meaning.verb));
    part("noun: %qs", maybe_get_noun_str(meaning.noun));
    part("property: %qs", maybe_get_property_str(meaning.property));
    pp_put_char(printer, '}');
}

diagnostic_event::~diagnostic_event() = default;

const void* diagnostic_event::logical_location() const { return nullptr; }

diagnostic_event_meaning diagnostic_event::meaning() const { return {}; }

// Takes ownership of the text, which must come from the malloc family because the destructor calls
// free.
basic_path_event::basic_path_event(location_t loc, const void* function, int depth, char* owned_text)
    : loc(loc), fn(function), depth(depth), text(owned_text)
{
}

basic_path_event::~basic_path_event() { std::free(text); }

// Hands out the event's own text, which is valid only as long as the event.
event_description basic_path_event::description(bool) const { return {text, false}; }

diagnostic_event_path::~diagnostic_event_path() = default;

// Skips leading events that have neither a function nor a stack depth. The output index is written
// only when the result is true.
bool diagnostic_event_path::first_event_in_function(unsigned* out_index) const
{
    for (unsigned i = 0; i < event_count(); i++) {
        const diagnostic_event& event = event_at(i);
        if (event.function() || event.stack_depth() != 0) {
            *out_index = i;
            return true;
        }
    }
    return false;
}

// Compares later events with the first one that lies in a function: depths 1, 1, 2 give true,
// while a single event or none gives false. Leading events outside any function do not count.
bool diagnostic_event_path::interprocedural() const
{
    unsigned first;
    if (!first_event_in_function(&first))
        return false;
    const diagnostic_event& reference = event_at(first);
    for (unsigned i = first + 1; i < event_count(); i++) {
        const diagnostic_event& event = event_at(i);
        if (event.function() != reference.function() || event.stack_depth() != reference.stack_depth())
            return true;
    }
    return false;
}

// The path owns its events, so references from event_at end here.
basic_event_path::~basic_event_path()
{
    for (basic_path_event* event : events)
        delete event;
    events.release();
}

unsigned basic_event_path::event_count() const { return events.length(); }

const diagnostic_event& basic_event_path::event_at(unsigned i) const { return *events[i]; }

// Formats the text in the path's own printer and keeps a copy in a new event. The returned id is
// the event's index, so the first one is 0.
diagnostic_event_id basic_event_path::add_event(location_t loc, const void* function, int depth, const char* format,
                                                ...)
{
    // Removes leftovers that would otherwise end up at the front of this event's text.
    pp_clear_buffer(printer);
    va_list args;
    va_start(args, format);
    annotated_location where(global_line_maps, 0);
    formatted_text_args text = {diagnostic_translate(format), &args, errno, nullptr, &where};
    // Formatting and output are two steps; the text is in the buffer only after the second.
    pp_format(printer, &text);
    pp_output_formatted_text(printer);
    va_end(args);
    // The text is duplicated because the printer's buffer is reused for the next event.
    events.push(new basic_path_event(loc, function, depth, strdup_or_exit(pp_buffered_text(printer))));
    pp_clear_buffer(printer);
    return diagnostic_event_id(events.length() - 1);
}
