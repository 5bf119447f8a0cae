// Dumps of the process-wide line maps for debugging: the location space map
// by map with the source lines and the column digits of each location, and
// the line tables' statistics.

#include <cstdio>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"

namespace {

// Prints the line maps as text for debugging. dump_location_info goes from the reserved values
// through the ordinary maps, the unallocated gap and the macro maps to the ad-hoc range, while
// dump_linemap_statistics writes counts and sizes to standard error. Both read global_line_maps
// and still print something when it is null. An ordinary map's interval is worked out in
// dump_ordinary_map and passed on to dump_map_lines, which adds source text and digit rows. Macro
// maps list a pair of locations per token, partly through inform and so not only on the given
// stream.
const char* reason_name(unsigned reason)
{
    // The reason code is the index here, so the names must stay in the numeric order of the codes.
    static const char* const names[] = {"LC_ENTER", "LC_LEAVE", "LC_RENAME", "LC_RENAME_VERBATIM", "LC_RENAME_MACRO"};
    // The bound follows the table's size, so a code past the last name gives "Unknown" instead of
    // reading outside the array.
    return reason < sizeof names / sizeof names[0] ? names[reason] : "Unknown";
}

// The interval is half-open: start belongs to it, end does not.
void dump_labelled_interval(FILE* stream, const char* name, location_t start, location_t end)
{
    std::fprintf(stream, "%s\n", name);
    std::fprintf(stream, "  location_t interval: %u <= loc < %u\n", start, end);
}

int max_of(int a, int b) { return a > b ? a : b; }

// Prints one decimal digit of each column's location, so that the rows for 100, 10 and 1 read
// downwards as a number. With loc 64 and range_bits 5, column 3 is 64 + (3 << 5) = 160, and those
// rows show 1, 6 and 0 in the third place.
void dump_digit_row(FILE* stream, int indent, location_t loc, int max_column, unsigned range_bits, unsigned divisor)
{
    std::fprintf(stream, "%*c", indent, ' ');
    std::fprintf(stream, "|");
    // Columns count from 1 and max_column itself is excluded.
    for (int column = 1; column < max_column; column++) {
        const location_t column_location = loc + (location_t(column) << range_bits);
        std::fprintf(stream, "%c", char('0' + (column_location / divisor) % 10));
    }
    std::fprintf(stream, "\n");
}

void dump_map_lines(FILE* stream, const line_map_set* set, const ordinary_line_map* map, location_t end)
{
    // Neighbouring columns lie this far apart; the low packed_range_bits of a location do not
    // select a column.
    const location_t step = location_t(1) << map->packed_range_bits;
    for (location_t loc = map->map_start; loc < end; loc += step) {
        if (!linemap_is_pure_location(set, loc))
            internal_check_failed(__FILE__, __LINE__, "dump_location_info");
        const expanded_location expanded = linemap_expand_location(set, map, loc);
        // A line is printed once, at its column 0 location; its other columns appear only in the
        // digit rows.
        if (expanded.column != 0)
            continue;
        const text_span line = source_cache_get_line(expanded.file, expanded.line);
        // A line without text ends the listing of the whole map, not just of this line.
        if (!line.data())
            return;
        const int length = int(line.length());
        std::fprintf(stream, "%s:%3i|loc:%5i|%.*s\n", expanded.file, expanded.line, int(loc), length, line.data());

        const int indent = max_of(3, num_digits(expanded.line)) + max_of(5, num_digits(int(loc))) +
                           int(std::strlen(expanded.file)) + 6;
        // Computed as long long and then cut to the line: a 10 character line gives 11, so the
        // rows cover columns 1 to 10.
        long long max_column = (1LL << map->column_range_bits) - 1;
        if (max_column > length)
            max_column = length + 1;
        // The number of rows depends on the end of the map, not on the current location, so every
        // line of one map gets the same rows. Above 9999 only the last four digits are shown.
        if (end >= 1000) {
            dump_digit_row(stream, indent, loc, int(max_column), map->packed_range_bits, 1000);
            dump_digit_row(stream, indent, loc, int(max_column), map->packed_range_bits, 100);
        } else if (end >= 100) {
            dump_digit_row(stream, indent, loc, int(max_column), map->packed_range_bits, 100);
        }
        dump_digit_row(stream, indent, loc, int(max_column), map->packed_range_bits, 10);
        dump_digit_row(stream, indent, loc, int(max_column), map->packed_range_bits, 1);
    }
}

void dump_ordinary_map(FILE* stream, const line_map_set* set, unsigned index)
{
    const ordinary_line_map* map = &set->ordinary_maps[index];
    // A map has no end of its own: it stops where the next one starts, and the last one stops at
    // the highest location handed out.
    const location_t end =
        index + 1 < set->ordinary_used ? set->ordinary_maps[index + 1].map_start : set->highest_location;
    std::fprintf(stream, "\n");
    std::fprintf(stream, "ORDINARY MAP: %i\n", int(index));
    std::fprintf(stream, "  location_t interval: %u <= loc < %u\n", map->map_start, end);
    std::fprintf(stream, "  file: %s\n", map->file);
    std::fprintf(stream, "  starting at line: %i\n", int(map->first_line));
    std::fprintf(stream, "  column and range bits: %i\n", map->column_range_bits);
    std::fprintf(stream, "  column bits: %i\n", map->column_range_bits - map->packed_range_bits);
    std::fprintf(stream, "  range bits: %i\n", map->packed_range_bits);
    std::fprintf(stream, "  reason: %d (%s)\n", map->reason, reason_name(map->reason));
    std::fprintf(stream, "  included from location: %d", int(map->include_point));
    // The includer points into the ordinary_maps array, so the subtraction below yields its index;
    // a null result leaves the remark out.
    if (const ordinary_line_map* includer = linemap_includer_map(set, map))
        std::fprintf(stream, " (in ordinary map %d)", int(includer - set->ordinary_maps));
    std::fprintf(stream, "\n");
    dump_map_lines(stream, set, map, end);
}

// A macro map covers one location per token, so its interval is map_start up to map_start +
// token_count. token_locations holds two entries per token: x at 2 * i and y at 2 * i + 1.
void dump_macro_map(FILE* stream, const line_map_set* set, unsigned index)
{
    const macro_line_map* map = &set->macro_maps[index];
    const char* name = linemap_macro_name(map);
    std::fprintf(stream, "\n");
    std::fprintf(stream, "MACRO %i: %s (%u tokens)\n", int(index), name ? name : "", map->token_count);
    std::fprintf(stream, "  location_t interval: %u <= loc < %u\n", map->map_start, map->map_start + map->token_count);
    // Goes through inform with the expansion point as its location, not to the stream.
    inform(map->expansion_point, "expansion point is location %i", int(map->expansion_point));
    std::fprintf(stream, "  map->start_location: %u\n", map->map_start);
    std::fprintf(stream, "  macro_locations:\n");
    for (unsigned i = 0; i < map->token_count; i++) {
        const location_t x = map->token_locations[2 * i];
        const location_t y = map->token_locations[2 * i + 1];
        std::fprintf(stream, "    %u: %u, %u\n", i, x, y);
        if (x == y) {
            // When both agree, a value below this map's start is reported at that location. A
            // value from map_start on is taken as a token number of this map: with map_start 5000,
            // x 5002 prints token # 2.
            if (x < map->map_start)
                inform(x, "token %u has %<x-location == y-location == %u%>", i, x);
            else
                std::fprintf(stream, "x-location == y-location == %u encodes token # %u\n", x, x - map->map_start);
        } else {
            // Both notes are placed at x; y appears only as a number in the second.
            inform(x, "token %u has %<x-location == %u%>", i, x);
            inform(x, "token %u has %<y-location == %u%>", i, y);
        }
    }
}

// A size with its unit letter: bytes, kilobytes or megabytes.
void print_sized(const char* format, unsigned long value)
{
    // Units change at ten times their size, so small values keep some precision: 10239 stays as it
    // is, 10240 becomes 10k and 10485760 becomes 10M. Division truncates, so 11000 also prints as
    // 10k. The format must take an unsigned long and then a char.
    const char unit = value < 10240 ? ' ' : value < 10485760 ? 'k' : 'M';
    const unsigned long scaled = value < 10240 ? value : value < 10485760 ? value / 1024 : value / 1048576;
    std::fprintf(stderr, format, scaled, unit);
}

}  // namespace

void dump_location_info(FILE* stream)
{
    const line_map_set* set = global_line_maps;
    dump_labelled_interval(stream, "RESERVED LOCATIONS", 0, FIRST_MAPPED_LOCATION);
    // Without line maps only the reserved interval is printed.
    if (!set)
        return;
    for (unsigned i = 0; i < set->ordinary_used; i++)
        dump_ordinary_map(stream, set, i);

    std::fprintf(stream, "\n");
    dump_labelled_interval(stream, "UNALLOCATED LOCATIONS", set->highest_location, linemap_lowest_macro_location(set));
    // Goes from the last macro map down to the first. The test comes before the decrement, so the
    // unsigned index never wraps inside the body and a count of 0 runs no pass.
    for (unsigned i = set->macro_used; i-- > 0;)
        dump_macro_map(stream, set, i);

    std::fprintf(stream, "\n");
    dump_labelled_interval(stream, "MAX_LOCATION_T", MAX_LOCATION_T, MAX_LOCATION_T + 1);
    std::fprintf(stream, "\n");
    dump_labelled_interval(stream, "AD-HOC LOCATIONS", ADHOC_LOCATION_BIT, 0xffffffff);
    std::fprintf(stream, "\n");
}

void dump_linemap_statistics()
{
    // Zeroed first, so that without line maps the report is still printed, with zeros.
    linemap_statistics s = {};
    const line_map_set* set = global_line_maps;
    if (set)
        linemap_collect_statistics(set, &s);

    std::fprintf(stderr, "Number of expanded macros:                     %5ld\n", long(s.num_expanded_macros));
    // Guards the division below; the average is truncated, so 7 tokens in 2 expansions print as 3.
    if (s.num_expanded_macros != 0)
        std::fprintf(stderr, "Average number of tokens per macro expansion:  %5ld\n",
                     long(s.num_macro_tokens / s.num_expanded_macros));
    std::fprintf(stderr, "\nLine Table allocations during the compilation process\n");
    print_sized("Number of ordinary maps used:        %5lu%c\n", s.num_ordinary_maps_used);
    print_sized("Ordinary map used size:              %5lu%c\n", s.ordinary_maps_used_size);
    print_sized("Number of ordinary maps allocated:   %5lu%c\n", s.num_ordinary_maps_allocated);
    print_sized("Ordinary maps allocated size:        %5lu%c\n", s.ordinary_maps_allocated_size);
    print_sized("Number of macro maps used:           %5lu%c\n", s.num_macro_maps_used);
    print_sized("Macro maps used size:                %5lu%c\n", s.macro_maps_used_size);
    print_sized("Macro maps locations size:           %5lu%c\n", s.macro_maps_locations_size);
    print_sized("Macro maps size:                     %5lu%c\n", s.macro_maps_used_size + s.macro_maps_locations_size);
    print_sized("Duplicated maps locations size:      %5lu%c\n", s.duplicated_macro_maps_locations_size);
    // Both totals add the token location arrays to the map sizes; the ad-hoc table is reported
    // separately and is not part of them.
    print_sized("Total allocated maps size:           %5lu%c\n",
                s.ordinary_maps_allocated_size + s.macro_maps_allocated_size + s.macro_maps_locations_size);
    print_sized("Total used maps size:                %5lu%c\n",
                s.ordinary_maps_used_size + s.macro_maps_used_size + s.macro_maps_locations_size);
    print_sized("Ad-hoc table size:                   %5lu%c\n", s.adhoc_table_size);
    print_sized("Ad-hoc table entries used:           %5lu%c\n", s.adhoc_table_entries_used);
    // These two counters come from the set itself, not from the collected statistics, and so need
    // their own null test.
    print_sized("optimized_ranges:                    %5lu%c\n", set ? set->packed_range_count : 0);
    print_sized("unoptimized_ranges:                  %5lu%c\n", set ? set->adhoc_range_count : 0);
    std::fprintf(stderr, "\n");
}
