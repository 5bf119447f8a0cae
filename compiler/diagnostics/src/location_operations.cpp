// Making locations with ranges and discriminators, and the questions the
// diagnostics ask of a location, on the process-wide line maps.

#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"

// Answers questions about a location and builds new ones on global_line_maps, with a plain
// fallback in each function for when there are no line maps. Questions are settled by resolving
// through macros, to the spelling or to the expansion point. The making functions strip the caret
// to a pure location and combine it with a range, block data and a discriminator into an ad-hoc
// one.
bool location_is_builtin(location_t loc)
{
    const line_map_set* set = global_line_maps;
    if (!set)
        return loc == BUILTINS_LOCATION;
    return linemap_resolve_location(set, loc, RESOLVE_TO_SPELLING, nullptr) == BUILTINS_LOCATION;
}

location_t location_expansion_point(location_t loc)
{
    const line_map_set* set = global_line_maps;
    if (!set)
        return loc;
    return linemap_resolve_location(set, loc, RESOLVE_TO_EXPANSION_POINT, nullptr);
}

location_t location_outside_system_macro(location_t loc)
{
    const line_map_set* set = global_line_maps;
    if (!set || !linemap_in_system_header(set, loc))
        return loc;
    // The expansion point is used only if it lies outside system headers; a macro used within a
    // system header keeps its own location.
    const location_t expansion = location_expansion_point(loc);
    if (!linemap_in_system_header(set, expansion))
        return expansion;
    return loc;
}

location_t location_make(location_t caret, location_t start, location_t finish)
{
    line_map_set* set = global_line_maps;
    if (!set)
        return caret;
    // The arguments may carry ranges themselves, so the outer ends are taken: the start of the
    // first and the finish of the second.
    const location_pair range = {linemap_location_range(set, start).start, linemap_location_range(set, finish).finish};
    return linemap_combine_adhoc_location(set, linemap_strip_range(set, caret), range, nullptr, 0);
}

location_t location_make_from_range(location_t caret, location_pair range)
{
    line_map_set* set = global_line_maps;
    if (!set)
        return caret;
    // The caret's own range is stripped because the given one replaces it; no block data or
    // discriminator is attached.
    return linemap_combine_adhoc_location(set, linemap_strip_range(set, caret), range, nullptr, 0);
}

location_t location_add_discriminator(location_t loc, uint32_t discriminator)
{
    line_map_set* set = global_line_maps;
    if (!set)
        return loc;
    // Data and range must be read before stripping, as they belong to loc and would otherwise be
    // lost from the new location.
    void* data = location_is_adhoc(loc) ? linemap_adhoc_block_data(set, loc) : nullptr;
    const location_pair range = linemap_location_range(set, loc);
    const location_t pure = linemap_strip_range(set, loc);
    // An unknown location stays unknown and takes no discriminator.
    if (pure == UNKNOWN_LOCATION)
        return UNKNOWN_LOCATION;
    return linemap_combine_adhoc_location(set, pure, range, data, discriminator);
}

bool location_has_discriminator(location_t loc) { return location_discriminator(loc) != 0; }

// 0 means that there is none, which is also the answer without line maps.
uint32_t location_discriminator(location_t loc)
{
    const line_map_set* set = global_line_maps;
    return set ? linemap_location_discriminator(set, loc) : 0;
}
