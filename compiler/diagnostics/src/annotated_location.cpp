// Annotated locations: ranges in inline and heap storage, the cached
// expansion of the primary location, and the acceptance rules of fix-its.

#include "diagnostics/annotated_location.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "support/alloc_or_exit.h"

namespace {

// Collects the ranges and fix-it hints of one diagnostic location, the first few of each in inline
// arrays and the rest in heap arrays that grow on demand. Range 0 is the primary location, whose
// expansion is cached until that range or the column override changes. The insertion, replacement
// and removal calls lead to add_fixit, which stores, merges or refuses the edit. One refusal
// discards the fix-its gathered so far and blocks later ones, so the set is either complete or
// empty.
constexpr unsigned FIRST_HEAP_CAPACITY = 16;

// Doubles the capacity until index fits: index 40 in an empty array goes through 16 and 32 to 64.
// index counts heap elements only, the callers having taken off the inline ones. Elements move by
// realloc, so T has to be trivially copyable, and new elements are uninitialised.
template <typename T>
void grow_for(T*& array, unsigned& capacity, unsigned index)
{
    if (index < capacity)
        return;
    unsigned wanted = capacity == 0 ? FIRST_HEAP_CAPACITY : capacity;
    while (index >= wanted)
        wanted *= 2;
    array = static_cast<T*>(array ? realloc_or_exit(array, wanted * sizeof(T)) : malloc_or_exit(wanted * sizeof(T)));
    capacity = wanted;
}

}  // namespace

fixit::fixit(location_t start, location_t next, const char* text, size_t length)
    : start(start), next(next), text(static_cast<char*>(memdup_or_exit(text, length, length + 1))), length(length)
{
}

fixit::~fixit() { std::free(text); }

// Both end lines count as covered. file is compared as a pointer, so equal text in another string
// does not match.
bool fixit::covers_line(const char* file, int line) const
{
    const expanded_location from = linemap_client_expand_location(start, ASPECT_START);
    if (from.file != file || line < from.line)
        return false;
    const expanded_location to = linemap_client_expand_location(next, ASPECT_START);
    if (to.file != file || line > to.line)
        return false;
    return true;
}

// Extends this edit only when the new one begins exactly where it stops; otherwise returns false
// with nothing changed.
bool fixit::try_append(location_t start, location_t next, const char* more, size_t more_length)
{
    if (this->next != start)
        return false;
    this->next = next;
    text = static_cast<char*>(realloc_or_exit(text, length + more_length + 1));
    std::memcpy(text + length, more, more_length);
    length += more_length;
    text[length] = '\0';
    return true;
}

bool fixit::ends_with_newline() const { return length >= 1 && text[length - 1] == '\n'; }

annotated_location::annotated_location(line_map_set* set, location_t loc, const range_labeler* label)
    : line_maps(set), column_override(0), escape_source(false), path(nullptr), ranges_used(1), inline_ranges{},
      heap_ranges_capacity(0), heap_ranges(nullptr), expansion_valid(false), fixit_refused(false),
      fixits_not_automatic(false), cached_expansion{}, fixits_used(0), inline_fixits{}, heap_fixits_capacity(0),
      heap_fixits(nullptr)
{
    inline_ranges[0] = {loc, DISPLAY_CARET_AND_RANGE, label};
}

annotated_location::~annotated_location()
{
    for (unsigned i = 0; i < fixits_used; i++)
        delete const_cast<fixit*>(fixit_at(i));
    std::free(heap_fixits);
    std::free(heap_ranges);
}

const location_range& annotated_location::range_at(unsigned i) const
{
    return i < INLINE_RANGES ? inline_ranges[i] : heap_ranges[i - INLINE_RANGES];
}

location_range& annotated_location::range_at(unsigned i)
{
    return i < INLINE_RANGES ? inline_ranges[i] : heap_ranges[i - INLINE_RANGES];
}

void annotated_location::add_secondary_range(location_t loc, range_marking marking, const range_labeler* label)
{
    const unsigned i = ranges_used;
    if (i >= INLINE_RANGES)
        grow_for(heap_ranges, heap_ranges_capacity, i - INLINE_RANGES);
    ranges_used++;
    range_at(i) = {loc, marking, label};
}

// i may equal ranges_used, which appends an unlabelled range; a larger i is an internal error. An
// existing range keeps its label.
void annotated_location::replace_range(unsigned i, location_t loc, range_marking marking)
{
    if (i > ranges_used)
        internal_check_failed(__FILE__, __LINE__, "replace_range");
    if (i == ranges_used) {
        add_secondary_range(loc, marking, nullptr);
        return;
    }
    location_range& range = range_at(i);
    range.location = loc;
    range.marking = marking;
    if (i == 0)
        expansion_valid = false;
}

expanded_location annotated_location::expanded(unsigned i)
{
    if (i > 0)
        return linemap_client_expand_location(location_at(i), ASPECT_CARET);
    if (!expansion_valid) {
        cached_expansion = linemap_client_expand_location(location_at(0), ASPECT_CARET);
        if (column_override)
            cached_expansion.column = column_override;
        expansion_valid = true;
    }
    return cached_expansion;
}

void annotated_location::override_column(int column)
{
    column_override = column;
    expansion_valid = false;
}

const fixit* annotated_location::fixit_at(unsigned i) const
{
    return i < INLINE_FIXITS ? inline_fixits[i] : heap_fixits[i - INLINE_FIXITS];
}

fixit* annotated_location::last_fixit()
{
    if (fixits_used == 0)
        return nullptr;
    return const_cast<fixit*>(fixit_at(fixits_used - 1));
}

// Takes ownership of f; the destructor or abandon_fixits deletes it.
void annotated_location::push_fixit(fixit* f)
{
    const unsigned i = fixits_used;
    if (i < INLINE_FIXITS) {
        inline_fixits[i] = f;
    } else {
        grow_for(heap_fixits, heap_fixits_capacity, i - INLINE_FIXITS);
        heap_fixits[i - INLINE_FIXITS] = f;
    }
    fixits_used++;
}

void annotated_location::abandon_fixits()
{
    for (unsigned i = 0; i < fixits_used; i++)
        delete const_cast<fixit*>(fixit_at(i));
    // With the count at 0 the destructor does not delete these again; the heap array itself stays
    // allocated until then.
    fixits_used = 0;
    fixit_refused = true;
}

// Not a pure query: a location too high to carry columns also throws away the fix-its already
// held.
bool annotated_location::refuse_fixit_at(location_t where)
{
    if (fixit_refused)
        return true;
    if (where <= LINE_MAP_MAX_LOCATION_WITH_COLS)
        return false;
    abandon_fixits();
    return true;
}

void annotated_location::add_insertion_before(location_t where, const char* text)
{
    const location_t start = linemap_location_range(line_maps, where).start;
    add_fixit(start, start, text);
}

void annotated_location::add_insertion_before(const char* text) { add_insertion_before(location_at(0), text); }

void annotated_location::add_insertion_after(location_t where, const char* text)
{
    const location_t finish = linemap_location_range(line_maps, where).finish;
    const location_t next = linemap_offset_location(line_maps, finish, 1);
    // An unchanged location means that the column after finish cannot be expressed, so the
    // insertion has no place to go.
    if (next == finish) {
        abandon_fixits();
        return;
    }
    add_fixit(next, next, text);
}

void annotated_location::add_insertion_after(const char* text) { add_insertion_after(location_at(0), text); }

void annotated_location::add_replacement(location_pair range, const char* text)
{
    // range.finish is the last character replaced, while a fix-it stores the position after it:
    // replacing columns 5 to 7 gives start 5 and next 8. Any range carried by the two locations is
    // stripped first, leaving bare positions.
    const location_t start = linemap_strip_range(line_maps, range.start);
    const location_t finish = linemap_strip_range(line_maps, range.finish);
    const location_t next = linemap_offset_location(line_maps, finish, 1);
    if (next == finish) {
        abandon_fixits();
        return;
    }
    add_fixit(start, next, text);
}

void annotated_location::add_replacement(location_t where, const char* text)
{
    add_replacement(linemap_location_range(line_maps, where), text);
}

void annotated_location::add_replacement(const char* text) { add_replacement(location_at(0), text); }

void annotated_location::add_removal(location_pair range) { add_replacement(range, ""); }

void annotated_location::add_removal(location_t where) { add_replacement(where, ""); }

void annotated_location::add_removal() { add_replacement(location_at(0), ""); }

void add_replacement_fixit(annotated_location& loc, location_pair range, const char* text)
{
    loc.add_replacement(range, text);
}

void annotated_location::add_fixit(location_t start, location_t next, const char* text)
{
    if (fixit_refused)
        return;
    if (start > LINE_MAP_MAX_LOCATION_WITH_COLS || next > LINE_MAP_MAX_LOCATION_WITH_COLS) {
        abandon_fixits();
        return;
    }
    const expanded_location from = linemap_client_expand_location(start, ASPECT_START);
    const expanded_location to = linemap_client_expand_location(next, ASPECT_START);
    // An edit has to stay on one line of one file, with known columns in order; equal columns make
    // a pure insertion.
    if (from.file != to.file || from.line != to.line || from.column > to.column || from.column == 0 || to.column == 0) {
        abandon_fixits();
        return;
    }

    const size_t length = std::strlen(text);
    if (const char* newline = std::strchr(text, '\n')) {
        // Text with a newline is accepted only as one whole new line: inserted at column 1,
        // replacing nothing, its first newline being its last character. "foo;\n" has length 5 and
        // its newline at index 4, so it passes; "a\nb" does not.
        if (start != next || from.column != 1 || newline != text + length - 1) {
            abandon_fixits();
            return;
        }
    }

    fixit* last = last_fixit();
    // Adjoining edits become one: "x" over columns 5 to 7, then "y" inserted at 8, is stored as
    // "xy" over 5 to 7. Only the latest fix-it is tried, so the order of calls matters. After text
    // ending in a newline a new fix-it is started, since appending would put text behind that
    // newline.
    if (last && (last->length == 0 || !last->ends_with_newline()) && last->next == start) {
        last->try_append(start, next, text, length);
        return;
    }
    push_fixit(new fixit(start, next, text, length));
}
