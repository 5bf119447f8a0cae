// Walking locations through macro expansions, ordering them, and expanding
// them to file, line and column.

#include <cstring>

#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"

namespace {

// Follows virtual locations, those given to tokens of macro expansions, back to places in source
// files. A macro map holds two locations per token and one expansion point for all of them; the
// functions look up the map of a location, take one of these and repeat until the map is an
// ordinary one. Comparing, finding a common expansion and testing for system headers all build on
// this walk. Only a location resolved to an ordinary map can be split into line and column by
// linemap_expand_location. Ad-hoc wrappers are removed before a location is used as an index.
const macro_line_map* macro_map_of(const line_map_set* set, location_t loc)
{
    return linemap_as_macro(linemap_find_map(set, loc));
}

// loc must already be unwrapped and lie in the map; with map_start 5000, location 5003 is token 3.
unsigned token_index(const macro_line_map* map, location_t loc) { return loc - map->map_start; }

}  // namespace

bool linemap_is_macro_location(const line_map_set* set, location_t loc)
{
    loc = linemap_unwrap(set, loc);
    // An ad-hoc value is excluded explicitly, since a plain comparison with the lowest macro
    // location could let it through.
    return linemap_has_macro_maps(set) && loc >= linemap_lowest_macro_location(set) && !location_is_adhoc(loc);
}

location_t linemap_resolve_location(const line_map_set* set, location_t loc, resolution_kind kind,
                                    const ordinary_line_map** out)
{
    // Reserved locations belong to no map; loc goes back as it came, with any wrapper still on.
    if (linemap_unwrap(set, loc) < FIRST_MAPPED_LOCATION) {
        if (out)
            *out = nullptr;
        return loc;
    }
    if (kind != RESOLVE_TO_EXPANSION_POINT && kind != RESOLVE_TO_SPELLING && kind != RESOLVE_TO_DEFINITION)
        internal_check_failed(__FILE__, __LINE__, "linemap_resolve_location");

    // Only this kind drops the wrapper up front. For the others an ad-hoc location in an ordinary
    // map is returned still wrapped, so its range and data are kept.
    if (kind == RESOLVE_TO_EXPANSION_POINT)
        loc = linemap_unwrap(set, loc);
    const line_map* map = linemap_find_map(set, loc);
    // Each pass leaves one level of expansion. For token 3 the spelling is entry 6 and the
    // definition entry 7, while the expansion point is the same for every token of the map.
    while (const macro_line_map* macro = linemap_as_macro(map)) {
        const unsigned i = token_index(macro, linemap_unwrap(set, loc));
        switch (kind) {
        case RESOLVE_TO_SPELLING:
            loc = macro->token_locations[2 * i];
            break;
        case RESOLVE_TO_DEFINITION:
            loc = macro->token_locations[2 * i + 1];
            break;
        case RESOLVE_TO_EXPANSION_POINT:
            loc = linemap_unwrap(set, macro->expansion_point);
            break;
        }
        map = linemap_find_map(set, loc);
    }
    if (out)
        *out = linemap_as_ordinary(map);
    return loc;
}

// Takes a single step, so the result may still lie in another macro map.
location_t linemap_macro_spelling_step(const line_map_set* set, const macro_line_map* map, location_t loc)
{
    return map->token_locations[2 * token_index(map, linemap_unwrap(set, loc))];
}

// On entry *map must be the map of loc, and it is kept in step with the result. A spelling inside
// another macro is followed first; otherwise the step goes out to the expansion point. An ordinary
// map leaves both unchanged.
location_t linemap_unwind_one_step(const line_map_set* set, location_t loc, const line_map** map)
{
    const macro_line_map* macro = linemap_as_macro(*map);
    if (!macro)
        return loc;
    location_t r = linemap_macro_spelling_step(set, macro, loc);
    const line_map* r_map = linemap_find_map(set, r);
    if (linemap_is_macro_map(r_map)) {
        *map = r_map;
        return r;
    }
    *map = linemap_find_map(set, macro->expansion_point);
    return macro->expansion_point;
}

// Writes *out only after the unwinding loop; the two early returns leave it untouched, so a caller
// that reads it must initialise it.
location_t linemap_unwind_out_of_system_macros(const line_map_set* set, location_t loc, const line_map** out)
{
    loc = linemap_unwrap(set, loc);
    const line_map* map = linemap_find_map(set, loc);
    if (!linemap_is_macro_map(map))
        return loc;

    const ordinary_line_map* spelling_map = nullptr;
    location_t spelling = linemap_resolve_location(set, loc, RESOLVE_TO_SPELLING, &spelling_map);
    // The token is already spelled in a file that is not a system header, so nothing needs
    // unwinding.
    if (spelling >= FIRST_MAPPED_LOCATION && spelling_map && spelling_map->sysp == 0)
        return loc;

    // Goes on while the spelling is reserved or in a system header, and stops at the first level
    // spelled in user code or on reaching an ordinary map.
    while (linemap_is_macro_map(map) &&
           (linemap_unwrap(set, spelling) < FIRST_MAPPED_LOCATION || linemap_in_system_header(set, spelling))) {
        loc = linemap_unwind_one_step(set, loc, &map);
        spelling = linemap_resolve_location(set, loc, RESOLVE_TO_SPELLING, nullptr);
    }
    if (out)
        *out = map;
    return loc;
}

namespace {

location_t expansion_point_of(const line_map_set* set, location_t loc, const ordinary_line_map** map)
{
    loc = linemap_unwrap(set, linemap_unwrap(set, loc));
    *map = nullptr;
    if (loc < FIRST_MAPPED_LOCATION)
        return loc;
    const line_map* found = linemap_find_map(set, loc);
    while (const macro_line_map* macro = linemap_as_macro(found)) {
        loc = linemap_unwrap(set, macro->expansion_point);
        found = linemap_find_map(set, loc);
    }
    *map = linemap_as_ordinary(found);
    return loc;
}

}  // namespace

int linemap_expansion_point_line(const line_map_set* set, location_t loc)
{
    const ordinary_line_map* map;
    loc = expansion_point_of(set, loc, &map);
    return map ? int(linemap_line_of(map, loc)) : 0;
}

const char* linemap_expansion_point_file(const line_map_set* set, location_t loc)
{
    const ordinary_line_map* map;
    expansion_point_of(set, loc, &map);
    return map ? map->file : nullptr;
}

unsigned linemap_in_system_header(const line_map_set* set, location_t loc)
{
    loc = linemap_unwrap(set, loc);
    if (loc < FIRST_MAPPED_LOCATION)
        return 0;
    for (;;) {
        const line_map* map = linemap_find_map(set, loc);
        if (!map)
            return 0;
        if (const ordinary_line_map* ordinary = linemap_as_ordinary(map))
            return ordinary->sysp;
        const macro_line_map* macro = linemap_as_macro(map);
        location_t s = macro->token_locations[2 * token_index(macro, linemap_unwrap(set, loc))];
        // A token with a reserved spelling has no file to judge by, so the place of expansion
        // decides instead. The choice is made anew at each level.
        loc = linemap_unwrap(set, s < FIRST_MAPPED_LOCATION ? macro->expansion_point : s);
        if (loc < FIRST_MAPPED_LOCATION)
            return 0;
    }
}

// Walks the spellings down to the last macro level and compares the token's pair there. A body
// token spelled at 500 has (500, 500) and gives true; an argument spelled at 700 for a parameter
// at 510 has (700, 510) and gives false.
bool linemap_token_from_macro_body(const line_map_set* set, location_t loc)
{
    loc = linemap_unwrap(set, loc);
    if (!linemap_is_macro_location(set, loc))
        return false;
    for (;;) {
        const macro_line_map* macro = macro_map_of(set, loc);
        if (!macro)
            return false;
        const unsigned i = token_index(macro, loc);
        const location_t s = macro->token_locations[2 * i];
        if (!linemap_is_macro_location(set, s))
            return s == macro->token_locations[2 * i + 1];
        loc = linemap_unwrap(set, s);
    }
}

// Moves two locations outwards until they meet in one map. The result may also be an ordinary map,
// when both end up in the same one. On a null result the output arguments are not written.
const line_map* linemap_common_macro_map(const line_map_set* set, location_t a, location_t b, location_t* a_out,
                                         location_t* b_out)
{
    location_t la = linemap_unwrap(set, a);
    location_t lb = linemap_unwrap(set, b);
    const line_map* ma = linemap_find_map(set, la);
    const line_map* mb = linemap_find_map(set, lb);
    while (linemap_is_macro_map(ma) && linemap_is_macro_map(mb) && ma != mb) {
        // The map with the lower start is the one to leave, as nested expansions get lower starts
        // than those around them. With starts 4000 and 5000, the location in 4000 moves to its
        // expansion point first.
        if (ma->map_start < mb->map_start) {
            la = linemap_unwrap(set, linemap_as_macro(ma)->expansion_point);
            ma = linemap_find_map(set, la);
        } else {
            lb = linemap_unwrap(set, linemap_as_macro(mb)->expansion_point);
            mb = linemap_find_map(set, lb);
        }
    }
    if (ma != mb || !ma)
        return nullptr;
    *a_out = la;
    *b_out = lb;
    return ma;
}

// Positive when pre comes before post, negative when after, 0 when equal: 100 and 140 give 40.
int linemap_compare_locations(const line_map_set* set, location_t pre, location_t post)
{
    location_t l0 = linemap_unwrap(set, pre);
    location_t l1 = linemap_unwrap(set, post);
    if (l0 == l1)
        return 0;

    const bool pre_virtual = linemap_is_macro_location(set, l0);
    const bool post_virtual = linemap_is_macro_location(set, l1);
    if (pre_virtual)
        l0 = linemap_resolve_location(set, l0, RESOLVE_TO_EXPANSION_POINT, nullptr);
    if (post_virtual)
        l1 = linemap_resolve_location(set, l1, RESOLVE_TO_EXPANSION_POINT, nullptr);

    // Tokens of the same outermost expansion share its point, so their order comes from their
    // positions in the common map: tokens 2 and 5 give 3.
    if (pre_virtual && post_virtual && l0 == l1) {
        location_t a;
        location_t b;
        const line_map* common = linemap_common_macro_map(set, pre, post, &a, &b);
        if (common)
            return int((b - common->map_start) - (a - common->map_start));
        // Sharing a point without a common map is accepted only above this limit; there the values
        // passed in are compared instead.
        if (l0 <= LINE_MAP_MAX_LOCATION_WITH_COLS)
            internal_check_failed(__FILE__, __LINE__, "linemap_compare_locations");
        l0 = pre;
        l1 = post;
    }
    l0 = linemap_unwrap(set, l0);
    l1 = linemap_unwrap(set, l1);
    return int(l1 - l0);
}

expanded_location linemap_expand_location(const line_map_set* set, const line_map* map, location_t loc)
{
    expanded_location result = {};
    if (location_is_adhoc(loc)) {
        result.data = linemap_adhoc_block_data(set, loc);
        loc = linemap_unwrap(set, loc);
    }
    if (loc < FIRST_MAPPED_LOCATION)
        return result;
    const ordinary_line_map* ordinary = linemap_as_ordinary(map);
    // The caller must have resolved the location first, and must pass the ordinary map it was
    // resolved to.
    if (!ordinary || linemap_is_macro_location(set, loc))
        internal_check_failed(__FILE__, __LINE__, "linemap_expand_location");
    const location_t offset = loc - ordinary->map_start;
    const unsigned bits = ordinary->column_range_bits;
    result.file = ordinary->file;
    result.line = int(ordinary->first_line + (offset >> bits));
    result.column = int((offset & ((location_t(1) << bits) - 1)) >> ordinary->packed_range_bits);
    result.sysp = ordinary->sysp != 0;
    return result;
}

// Moves a location by some columns within its line. Whenever the target cannot be represented, the
// location is returned unmoved, though without its wrapper.
location_t linemap_offset_location(line_map_set* set, location_t loc, int offset)
{
    loc = linemap_unwrap(set, loc);
    if (linemap_is_macro_location(set, loc) || offset == 0 || loc < FIRST_MAPPED_LOCATION)
        return loc;

    const ordinary_line_map* map = nullptr;
    loc = linemap_resolve_location(set, loc, RESOLVE_TO_SPELLING, &map);
    loc = linemap_unwrap(set, loc);
    if (!map)
        return loc;
    const expanded_location place = linemap_expand_location(set, map, loc);

    // Signed 64-bit arithmetic, so that a negative offset or a large location does not wrap. The
    // shift depends on the map, hence the recomputation for each candidate.
    auto reach = [&](const ordinary_line_map* m) {
        return (long long)loc + ((long long)offset << m->packed_range_bits);
    };
    if ((long long)map->map_start >= reach(map))
        return loc;

    const ordinary_line_map* last = linemap_last_ordinary_map(set);
    // The target may lie in a later map. Moving on is allowed only into a map that renames to the
    // same file and starts no later than this line; map + 1 exists because the last map ends the
    // loop.
    while (map != last && reach(map) >= (long long)(map + 1)->map_start) {
        const ordinary_line_map* next = map + 1;
        if (next->reason != LC_RENAME || next->first_line > unsigned(place.line) || !next->file || !map->file ||
            std::strcmp(next->file, map->file) != 0)
            return loc;
        map = next;
    }

    const long long column = (long long)place.column + offset;
    // Bits left for the column alone: 12 - 5 = 7 allows columns 0 to 127, so column 120 with
    // offset 10 is refused.
    const unsigned effective = map->column_range_bits - map->packed_range_bits;
    if (column < 0 || column >= (1ll << effective))
        return loc;
    location_t r = linemap_line_column_location(set, map, place.line, unsigned(column));
    // Accepts the result only if it has been handed out already and is found in the very map it
    // was computed from.
    if (r > set->highest_location || linemap_find_map(set, r) != map)
        return loc;
    return r;
}
