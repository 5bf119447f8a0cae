// The entry points of source quoting: quoting an annotated location under a
// message, and offering a nearby location as an extra range.
#include <cstring>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"
#include "excerpt_layout.h"

// Decides whether an annotated location gets its source excerpt printed, and leaves the printing
// to an excerpt_layout. The engine's last_location carries state from one quoted message to the
// next, so a plain repeat of the same primary location is not quoted twice running. A layout can
// also be built just to test whether a further range fits, without printing. A separate comparison
// walks two locations through the global line maps until it can tell whether they belong together.
void diagnostic_quote_source(diagnostic_engine* engine, annotated_location* where, diagnostic_kind kind)
{
    if (!engine->show_source || !where || where->range_count() == 0)
        return;
    const location_t primary = where->location_at(0);
    if (primary == UNKNOWN_LOCATION || primary == BUILTINS_LOCATION)
        return;
    // A fix-it, a second range or a label is new information, so it is shown even when the same
    // place was just quoted.
    const bool plain = where->fixit_count() == 0 && where->range_count() == 1 && !where->range_at(0).label;
    if (primary == engine->last_location && plain)
        return;
    engine->last_location = primary;

    excerpt_layout layout(engine, where, kind);
    if (engine->show_ruler)
        layout.print_ruler();
    layout.print_spans();
}

bool add_nearby_range(annotated_location* where, location_t loc, bool restrict_to_current_spans,
                      const range_labeler* labeler)
{
    excerpt_layout layout(global_diagnostic_engine, where, DIAG_ERROR);
    const location_range range = {loc, DISPLAY_RANGE_ONLY, nullptr};
    // This is a trial on a temporary layout, so its range carries no label; the location itself
    // changes only once the range is accepted.
    if (!layout.maybe_add_location_range(range, 0, restrict_to_current_spans))
        return false;
    where->add_secondary_range(loc, DISPLAY_RANGE_ONLY, labeler);
    return true;
}

namespace {

bool same_file(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

// While both locations share a macro map, each round moves them one step towards their spelling.
// The walk ends at ordinary maps, at differing maps, or below the mapped locations, where plain
// equality decides.
bool locations_compatible(location_t a, location_t b)
{
    const line_map_set* set = global_line_maps;
    if (!set)
        return a == b;
    for (;;) {
        if (location_is_adhoc(a))
            a = linemap_adhoc_locus(set, a);
        if (location_is_adhoc(b))
            b = linemap_adhoc_locus(set, b);
        if (a < FIRST_MAPPED_LOCATION || b < FIRST_MAPPED_LOCATION)
            return a == b;

        const line_map* map_a = linemap_find_map(set, a);
        const line_map* map_b = linemap_find_map(set, b);
        if (!map_a || !map_b)
            return false;
        if (map_a != map_b) {
            if (linemap_is_macro_map(map_a) || linemap_is_macro_map(map_b))
                return false;
            return same_file(linemap_as_ordinary(map_a)->file, linemap_as_ordinary(map_b)->file);
        }
        if (!linemap_is_macro_map(map_a))
            return true;
        if (linemap_token_from_macro_body(set, a) != linemap_token_from_macro_body(set, b))
            return false;
        const macro_line_map* macro = linemap_as_macro(map_a);
        a = linemap_macro_spelling_step(set, macro, a);
        b = linemap_macro_spelling_step(set, macro, b);
    }
}
