// Expanding locations of the process-wide line maps to file, line and column.

#include "diagnostics/location_expansion.h"

#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"

// Turns a location into file, line and column, after peeling off an ad-hoc wrapper and walking out
// of macros. to_expansion_point chooses between the place where the macro was used and the place
// where the token was spelled; the public functions differ only in that flag and the aspect they
// pass. For a start or finish aspect the function calls itself on that end of the range until the
// end is the location itself.
expanded_location expand_location_1(location_t loc, bool to_expansion_point, location_aspect aspect)
{
    const line_map_set* set = global_line_maps;
    void* data = nullptr;
    if (location_is_adhoc(loc)) {
        data = linemap_adhoc_block_data(set, loc);
        loc = linemap_unwrap(set, loc);
    }

    expanded_location result = {};
    if (loc >= FIRST_MAPPED_LOCATION && set) {
        resolution_kind kind = RESOLVE_TO_EXPANSION_POINT;
        if (!to_expansion_point) {
            // Leaves system header macros first, so that the spelling found below lies in user
            // code where the expansion chain offers such a place.
            loc = linemap_unwind_out_of_system_macros(set, loc, nullptr);
            kind = RESOLVE_TO_SPELLING;
        }
        const ordinary_line_map* map = nullptr;
        loc = linemap_resolve_location(set, loc, kind, &map);

        if (aspect != ASPECT_CARET && aspect != ASPECT_START && aspect != ASPECT_FINISH)
            internal_check_failed(__FILE__, __LINE__, "expand_location_1");
        if (aspect != ASPECT_CARET) {
            const location_pair range = linemap_location_range(set, loc);
            const location_t point = aspect == ASPECT_START ? range.start : range.finish;
            // The end of the range may itself need unwrapping or resolving, so it takes the whole
            // path again.
            if (point != loc)
                return expand_location_1(point, to_expansion_point, aspect);
        }
        result = linemap_expand_location(set, map, loc);
    }
    // Set after the expansion, which overwrites the whole result.
    result.data = data;
    // Tests the resolved location, so a macro token that resolves to a reserved value gets here
    // too: 0 has no file, any other reserved value gets the built-in name.
    if (loc < FIRST_MAPPED_LOCATION)
        result.file = loc == 0 ? nullptr : builtin_file_name();
    return result;
}

expanded_location linemap_client_expand_location(location_t loc, location_aspect aspect)
{
    return expand_location_1(loc, false, aspect);
}

expanded_location location_expand_spelling(location_t loc, location_aspect aspect)
{
    return expand_location_1(loc, false, aspect);
}

// Reports where the outermost macro was used, always at the caret.
expanded_location location_expand(location_t loc) { return expand_location_1(loc, true, ASPECT_CARET); }

const char* builtin_file_name() { return diagnostic_translate("<built-in>"); }
