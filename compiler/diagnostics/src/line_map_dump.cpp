// Dumps, statistics and the unclosed-file report of a line-map set.

#include <cstdio>

#include "diagnostics/line_map.h"

namespace {

const char* reason_name(unsigned reason)
{
    static const char* const names[] = {"LC_ENTER",           "LC_LEAVE",       "LC_RENAME",
                                        "LC_RENAME_VERBATIM", "LC_ENTER_MACRO", "LC_MODULE"};
    return reason < sizeof names / sizeof names[0] ? names[reason] : "???";
}

}  // namespace

// Walks outward from the last ordinary map through its includers and prints one line for each map
// that still has an include point. The map with include_point 0 ends the walk and isn't reported.
// If main.c includes a.h, which includes b.h, and input stops inside b.h, the output names b.h and
// then a.h.
void linemap_report_unclosed_files(const line_map_set* set)
{
    const ordinary_line_map* map = linemap_last_ordinary_map(set);
    while (map && map->include_point != 0) {
        std::fprintf(stderr, "line-map.cc: file \"%s\" entered but not left\n", map->file);
        map = linemap_includer_map(set, map);
    }
}

// Prints one map; index counts within the ordinary or the macro array, as macro selects. It isn't
// checked here, so the caller must keep it below ordinary_used or macro_used, as linemap_dump_set
// does. A null stream means stderr.
void linemap_dump_map(FILE* stream, const line_map_set* set, unsigned index, bool macro)
{
    if (!stream)
        stream = stderr;
    if (macro) {
        const macro_line_map* map = &set->macro_maps[index];
        std::fprintf(stream, "Map #%u [%p] - LOC: %u - REASON: %s - SYSP: %s\n", index, static_cast<const void*>(map),
                     map->map_start, "LC_ENTER_MACRO", "no");
        const char* name = linemap_macro_name(map);
        std::fprintf(stream, "Macro: %s (%u tokens)\n", name ? name : "", map->token_count);
    } else {
        const ordinary_line_map* map = &set->ordinary_maps[index];
        std::fprintf(stream, "Map #%u [%p] - LOC: %u - REASON: %s - SYSP: %s\n", index, static_cast<const void*>(map),
                     map->map_start, reason_name(map->reason), map->sysp ? "yes" : "no");
        std::fprintf(stream, "File: %s:%d\n", map->file ? map->file : "", int(map->first_line));
        const ordinary_line_map* includer = linemap_includer_map(set, map);
        // The pointer difference turns the includer back into its index in ordinary_maps, the same
        // number that its own "Map #" line shows. A map without an includer prints -1 and None.
        if (includer)
            std::fprintf(stream, "Included from: [%d] %s\n", int(includer - set->ordinary_maps),
                         includer->file ? includer->file : "");
        else
            std::fprintf(stream, "Included from: [%d] %s\n", -1, "None");
    }
    std::fprintf(stream, "\n");
}

void linemap_dump_set(FILE* stream, const line_map_set* set, unsigned n_ordinary, unsigned n_macro)
{
    if (!set)
        return;
    if (!stream)
        stream = stderr;
    std::fprintf(stream, "# of ordinary maps:  %d\n", int(set->ordinary_used));
    std::fprintf(stream, "# of macro maps:     %d\n", int(set->macro_used));
    std::fprintf(stream, "Include stack depth: %d\n", int(set->depth));
    std::fprintf(stream, "Highest location:    %u\n", set->highest_location);
    if (n_ordinary > 0) {
        std::fprintf(stream, "\nOrdinary line maps\n");
        // Both limits apply: asking for 10 maps when 3 are in use prints 3. With a request above
        // zero and no maps in use, the heading still appears.
        for (unsigned i = 0; i < n_ordinary && i < set->ordinary_used; i++)
            linemap_dump_map(stream, set, i, false);
        std::fprintf(stream, "\n");
    }
    if (n_macro > 0) {
        std::fprintf(stream, "\nMacro line maps\n");
        for (unsigned i = 0; i < n_macro && i < set->macro_used; i++)
            linemap_dump_map(stream, set, i, true);
        std::fprintf(stream, "\n");
    }
}

// Prints a location as one brace-enclosed record without a newline, so the caller can continue the
// line. Location 0 prints nothing.
void linemap_dump_one_location(const line_map_set* set, location_t loc, FILE* stream)
{
    if (loc == 0)
        return;
    if (!stream)
        stream = stderr;
    // From here on loc is the unwrapped value, and the resolved location is unwrapped as well. The
    // E field compares the two, so wrapping alone doesn't make them differ.
    loc = linemap_unwrap(set, loc);
    const ordinary_line_map* map = nullptr;
    location_t resolved = linemap_resolve_location(set, loc, RESOLVE_TO_DEFINITION, &map);
    resolved = linemap_unwrap(set, resolved);
    // Without a map or a mapped location there is nothing to expand, so the record keeps its shape
    // with empty texts and -1 for line, column, S and E.
    if (!map || resolved < FIRST_MAPPED_LOCATION) {
        std::fprintf(stream, "{P:%s;F:%s;L:%d;C:%d;S:%d;M:%p;E:%d,LOC:%d,R:%d}", "", "", -1, -1, -1,
                     static_cast<const void*>(map), -1, int(loc), int(resolved));
        return;
    }
    const expanded_location place = linemap_expand_location(set, map, resolved);
    const bool is_virtual = linemap_is_macro_location(set, loc);
    const ordinary_line_map* includer = linemap_includer_map(set, map);
    // F names the including file. A macro location shows N/A instead, and a map that has no
    // includer, or whose includer has no file name, shows <NULL>.
    const char* from = is_virtual ? "N/A" : includer ? includer->file : "<NULL>";
    std::fprintf(stream, "{P:%s;F:%s;L:%d;C:%d;S:%d;M:%p;E:%d,LOC:%d,R:%d}", place.file ? place.file : "",
                 from ? from : "<NULL>", place.line, place.column, place.sysp ? 1 : 0, static_cast<const void*>(map),
                 resolved != loc ? 1 : 0, int(loc), int(resolved));
}

void linemap_collect_statistics(const line_map_set* set, linemap_statistics* out)
{
    *out = {};
    out->num_ordinary_maps_allocated = set->ordinary_allocated;
    out->num_ordinary_maps_used = set->ordinary_used;
    out->ordinary_maps_allocated_size = set->ordinary_allocated * sizeof(ordinary_line_map);
    out->ordinary_maps_used_size = set->ordinary_used * sizeof(ordinary_line_map);
    out->num_expanded_macros = linemap_num_expanded_macros;
    out->num_macro_tokens = linemap_num_macro_tokens;
    out->num_macro_maps_used = set->macro_used;
    out->macro_maps_allocated_size = set->macro_allocated * sizeof(macro_line_map);
    out->macro_maps_used_size = set->macro_used * sizeof(macro_line_map);
    for (uint32_t i = 0; i < set->macro_used; i++) {
        const macro_line_map& map = set->macro_maps[i];
        // Each token has two location slots, so a map of 3 tokens adds the size of 6. The sum goes
        // by map: an array that macro_tokens_share_newest lets two maps share is counted for both.
        out->macro_maps_locations_size += 2ul * map.token_count * sizeof(location_t);
        // A token whose two slots are equal stores one location twice, so one slot of it counts as
        // duplicated. Slots (7,7) (7,9) add the size of one location.
        for (uint32_t t = 0; t < map.token_count; t++)
            if (map.token_locations[2 * t] == map.token_locations[2 * t + 1])
                out->duplicated_macro_maps_locations_size += sizeof(location_t);
    }
    out->adhoc_table_size = set->adhoc_allocated * sizeof(adhoc_location_entry);
    out->adhoc_table_entries_used = set->adhoc_used;
}
