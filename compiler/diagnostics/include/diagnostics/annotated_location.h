// A diagnostic's location: a primary location, further ranges with optional
// labels, fix-it hints and an optional execution path.
#pragma once

#include <cstddef>

#include "diagnostics/location.h"

// Gathers what a diagnostic shows about source text: marked ranges and edits go in through the add
// methods and are read back by index. Small sets stay in arrays inside the object, larger ones use
// heap arrays, and a single used count serves each pair. Two separate flags record that fix-its
// were refused and that they must not be applied automatically.
struct line_map_set;
class diagnostic_event_path;
class range_labeler;

enum range_marking : int {
    DISPLAY_CARET_AND_RANGE = 0,
    DISPLAY_RANGE_ONLY = 1,
    DISPLAY_LINES_ONLY = 2
};

struct location_range {
    location_t location;
    range_marking marking;
    const range_labeler* label;
};

// One edit: replace the half-open span [start, next) of one line by text.
class fixit {
public:
    fixit(location_t start, location_t next, const char* text, size_t length);
    ~fixit();
    // The object holds a raw text pointer and has its own destructor, so a memberwise copy would
    // leave two objects with the same pointer.
    fixit(const fixit&) = delete;
    fixit& operator=(const fixit&) = delete;

    bool covers_line(const char* file, int line) const;
    bool try_append(location_t start, location_t next, const char* text, size_t length);
    bool ends_with_newline() const;

    // Replacing columns 5 to 7 takes start at column 5 and next at column 8; equal values span
    // nothing, which makes the edit an insertion.
    location_t start;
    location_t next;
    char* text;
    size_t length;
};

class annotated_location {
public:
    // A primary location with two secondary ranges fits inline; a fourth range needs heap_ranges.
    static constexpr unsigned INLINE_RANGES = 3;
    static constexpr unsigned INLINE_FIXITS = 2;

    annotated_location(line_map_set* set, location_t loc, const range_labeler* label = nullptr);
    ~annotated_location();
    annotated_location(const annotated_location&) = delete;
    annotated_location& operator=(const annotated_location&) = delete;

    unsigned range_count() const { return ranges_used; }
    location_t location_at(unsigned i) const { return range_at(i).location; }
    const location_range& range_at(unsigned i) const;
    // Do not keep this reference across add_secondary_range, since the heap array may move when it
    // grows.
    location_range& range_at(unsigned i);
    void add_secondary_range(location_t loc, range_marking marking, const range_labeler* label = nullptr);
    void replace_range(unsigned i, location_t loc, range_marking marking);

    // Not const because the object caches an expansion.
    expanded_location expanded(unsigned i);
    void override_column(int column);

    // Fix-its. The forms without a location use the primary location.
    void add_insertion_before(location_t where, const char* text);
    void add_insertion_before(const char* text);
    void add_insertion_after(location_t where, const char* text);
    void add_insertion_after(const char* text);
    void add_replacement(location_pair range, const char* text);
    void add_replacement(location_t where, const char* text);
    void add_replacement(const char* text);
    void add_removal(location_pair range);
    void add_removal(location_t where);
    void add_removal();
    void add_fixit(location_t start, location_t next, const char* text);
    bool refuse_fixit_at(location_t where);
    void abandon_fixits();
    unsigned fixit_count() const { return fixits_used; }
    const fixit* fixit_at(unsigned i) const;
    fixit* last_fixit();

    bool fixits_refused() const { return fixit_refused; }
    // Looks at one flag only: it can be true with no fix-its held or after a refusal, so check
    // fixits_refused and fixit_count as well.
    bool fixits_may_be_applied() const { return !fixits_not_automatic; }
    void forbid_automatic_fixits() { fixits_not_automatic = true; }

    line_map_set* line_maps;
    int column_override;
    bool escape_source;
    const diagnostic_event_path* path;

private:
    void push_fixit(fixit* f);

    unsigned ranges_used;
    location_range inline_ranges[INLINE_RANGES];
    unsigned heap_ranges_capacity;
    location_range* heap_ranges;

    bool expansion_valid;
    bool fixit_refused;
    bool fixits_not_automatic;
    expanded_location cached_expansion;

    unsigned fixits_used;
    fixit* inline_fixits[INLINE_FIXITS];
    unsigned heap_fixits_capacity;
    fixit** heap_fixits;
};

// Free form of add_replacement over an explicit range.
void add_replacement_fixit(annotated_location& loc, location_pair range, const char* text);
