// Source ranges of the bytes of string literals, read again from the
// literal's source line.

#include "diagnostics/substring_locations.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/escapes.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "support/alloc_or_exit.h"

// Finds the source range behind each byte of a string literal by reading the literal's tokens
// again from the source file and interpreting them once more. get_location_within_string asks for
// the ranges and picks three of them by index; get_substring_ranges_for_loc gathers the tokens,
// and cpp_string_ranges runs the interpreter held in this replaceable pointer. Failure is reported
// as a text naming the reason, and null means success. Many layouts cannot be mapped back to
// columns, so callers must be ready for a reason instead of a location.
string_range_interpreter cpp_interpret_string_ranges = cpp_interpret_literal_ranges;

namespace {

constexpr int FIRST_RANGE_CAPACITY = 8;

bool silent_diagnostic_hook(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*, const char*,
                            va_list*)
{
    return true;
}

// The bytes and location reader of each token, freed with the object.
struct literal_tokens {
    // The argument is the capacity, while count starts at 0 and grows as read_token completes
    // tokens. The destructor frees just the completed ones, so giving up halfway leaks nothing.
    explicit literal_tokens(int n)
        : count(0), strings(static_cast<string_piece*>(calloc_or_exit(size_t(n), sizeof(string_piece)))),
          readers(static_cast<string_location_reader*>(malloc_or_exit(size_t(n) * sizeof(string_location_reader))))
    {
    }
    ~literal_tokens()
    {
        for (int i = 0; i < count; i++)
            std::free(const_cast<unsigned char*>(strings[i].text));
        std::free(strings);
        std::free(readers);
    }
    literal_tokens(const literal_tokens&) = delete;
    literal_tokens& operator=(const literal_tokens&) = delete;

    int count;
    string_piece* strings;
    string_location_reader* readers;
};

// Reads one token of the literal; null or the reason it cannot be read.
const char* read_token(const line_map_set* set, location_t loc, literal_tokens* tokens)
{
    const location_pair range = linemap_location_range(set, loc);
    if (linemap_is_macro_location(set, range.start)) {
        // Inside a macro expansion a range is accepted only when it is a single point.
        if (range.start != range.finish)
            return "macro expansion";
    } else {
        // Locations from this limit upwards carry no column, so no byte position could be derived
        // from them.
        if (range.start >= LINE_MAP_MAX_LOCATION_WITH_COLS)
            return "range starts after LINE_MAP_MAX_LOCATION_WITH_COLS";
        if (range.finish >= LINE_MAP_MAX_LOCATION_WITH_COLS)
            return "range ends after LINE_MAP_MAX_LOCATION_WITH_COLS";
    }

    const expanded_location start = expand_location_1(range.start, false, ASPECT_START);
    const expanded_location finish = expand_location_1(range.finish, false, ASPECT_FINISH);
    // The name pointers are compared, not the characters, so equal names stored separately are
    // refused as well.
    if (start.file != finish.file)
        return "range endpoints are in different files";
    if (start.line != finish.line)
        return "range endpoints are on different lines";
    if (start.column > finish.column)
        return "range endpoints are reversed";

    const text_span line = source_cache_get_line(start.file, start.line);
    if (!line.data())
        return "unable to read source line";
    if (start.column < 1)
        return "zero start column";
    // Columns 5 to 9 give a length of 5, and the line must then hold at least 4 + 5 = 9 bytes.
    const size_t length = size_t(finish.column - start.column + 1);
    if (line.length() < size_t(start.column - 1) + length)
        return "line is not wide enough";

    const ordinary_line_map* start_map = nullptr;
    const ordinary_line_map* finish_map = nullptr;
    linemap_resolve_location(set, range.start, RESOLVE_TO_SPELLING, &start_map);
    linemap_resolve_location(set, range.finish, RESOLVE_TO_SPELLING, &finish_map);
    if (!start_map || !finish_map)
        return "failed to get ordinary maps";
    if (start_map != finish_map && std::strcmp(start_map->file, finish_map->file) != 0)
        return "start and finish are spelled in different ordinary maps";
    if (start_map->file != start.file)
        return "mismatching file after resolving linemap";

    // The line lies in the file cache, and reading the next token's line may move or replace that
    // buffer, so the bytes are copied.
    auto* copy = static_cast<unsigned char*>(malloc_or_exit(length));
    std::memcpy(copy, line.data() + start.column - 1, length);
    tokens->strings[tokens->count] = {copy, length};
    // The finish map: a long line may have begun a new map inside the token.
    const location_t first = linemap_line_column_location(const_cast<line_map_set*>(set), finish_map,
                                                          unsigned(start.line), unsigned(start.column));
    tokens->readers[tokens->count] = string_location_reader(first, set);
    // Counted only after both the text and its reader are in place.
    tokens->count++;
    return nullptr;
}

}  // namespace

string_location_reader::string_location_reader(location_t start, const line_map_set* set)
{
    const ordinary_line_map* map = nullptr;
    current_ = linemap_resolve_location(set, linemap_location_range(set, start).start, RESOLVE_TO_SPELLING, &map);
    // The low bits of a location hold packed range data, so neighbouring columns lie this far
    // apart; with 5 such bits the step is 32.
    step_ = location_t(1) << (map ? map->packed_range_bits : 0);
}

// Returns the current column as a one-point range and moves on by one column. Past the limit for
// columns it stops moving and repeats the same location.
location_pair string_location_reader::next()
{
    const location_pair result = {current_, current_};
    if (current_ <= LINE_MAP_MAX_LOCATION_WITH_COLS)
        current_ += step_;
    return result;
}

substring_ranges::substring_ranges()
    : ranges_(static_cast<location_pair*>(malloc_or_exit(FIRST_RANGE_CAPACITY * sizeof(location_pair)))), count_(0),
      capacity_(FIRST_RANGE_CAPACITY)
{
}

substring_ranges::~substring_ranges() { std::free(ranges_); }

void substring_ranges::add(location_pair range)
{
    if (count_ == capacity_) {
        // Capacity starts above zero, so doubling always makes room: 8, 16, 32.
        capacity_ *= 2;
        ranges_ = static_cast<location_pair*>(realloc_or_exit(ranges_, size_t(capacity_) * sizeof(location_pair)));
    }
    ranges_[count_++] = range;
}

// Takes n successive columns from the reader and adds one range for each.
void substring_ranges::add_run(int n, string_location_reader& reader)
{
    for (int i = 0; i < n; i++)
        add(reader.next());
}

const char* cpp_string_ranges(cpp_engine* reader, const string_piece* strings, string_location_reader* readers,
                              size_t count, substring_ranges* out, cpp_token_kind kind)
{
    const charset_converter* converter = converter_for_token_kind(reader, kind);
    // The interpreted bytes must be the source bytes themselves, since a charset conversion could
    // change their number and break the match between index and column.
    if (!converter || converter->function != copy_without_conversion)
        return "execution character set != source character set";
    if (!cpp_interpret_string_ranges)
        return "cpp_interpret_string_1 failed";

    // The literal is interpreted here only for its positions, so messages about its contents are
    // swallowed. The hook is restored on success and failure alike, and no return may be added in
    // between.
    const cpp_diagnostic_hook saved = reader->on_diagnostic;
    reader->on_diagnostic = silent_diagnostic_hook;
    const bool interpreted = cpp_interpret_string_ranges(reader, strings, readers, count, out, kind);
    reader->on_diagnostic = saved;
    return interpreted ? nullptr : "cpp_interpret_string_1 failed";
}

const char* get_substring_ranges_for_loc(cpp_engine* reader, string_concat_table* table, location_t string_location,
                                         cpp_token_kind kind, substring_ranges* out)
{
    const line_map_set* set = global_line_maps;
    if (string_location == UNKNOWN_LOCATION)
        return "unknown location";
    if (cpp_reader_options(reader)->track_expansion != 2)
        return "track_macro_expansion != 2";
    // A line directive changes the file names and line numbers that locations expand to, so
    // reading the line by them could fetch unrelated text.
    if (!set || set->seen_line_directive)
        return "seen line directive";

    // By default the literal is a single token at string_location; the lookup overwrites both
    // variables only when a concatenation is on record.
    int count = 1;
    location_t* locations = &string_location;
    if (table)
        get_string_concatenation(table, string_location, &count, &locations);

    literal_tokens tokens(count);
    // One unreadable token fails the whole literal, because later indices would no longer match
    // their bytes.
    for (int i = 0; i < count; i++)
        if (const char* reason = read_token(set, locations[i], &tokens))
            return reason;
    return cpp_string_ranges(reader, tokens.strings, tokens.readers, size_t(tokens.count), out, kind);
}

// The indices count the entries of the interpreted literal from 0. With caret 2, start 1 and end
// 4, the result runs from the start of entry 1 to the finish of entry 4, with its caret at entry
// 2. *out is written only on success.
const char* get_location_within_string(cpp_engine* reader, string_concat_table* table, location_t string_location,
                                       cpp_token_kind kind, int caret_index, int start_index, int end_index,
                                       location_t* out)
{
    if (!out)
        internal_check_failed(__FILE__, __LINE__, "get_location_within_string");
    substring_ranges ranges;
    if (const char* reason = get_substring_ranges_for_loc(reader, table, string_location, kind, &ranges))
        return reason;
    if (caret_index < 0 || caret_index >= ranges.count())
        return "caret_idx out of range";
    if (start_index < 0 || start_index >= ranges.count())
        return "start_idx out of range";
    if (end_index < 0 || end_index >= ranges.count())
        return "end_idx out of range";
    *out = location_make(ranges[caret_index].start, ranges[start_index].start, ranges[end_index].finish);
    return nullptr;
}
