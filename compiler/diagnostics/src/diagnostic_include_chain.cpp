// The "In file included from" lines before a diagnostic.

#include <cstdio>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/line_map.h"
#include "diagnostics/localization.h"
#include "location_set.h"

namespace {

// Accepts a null map. Maps that start in the macro range are ruled out before the reason is read.
bool is_module_map(const ordinary_line_map* map)
{
    return map && map->map_start < LINE_MAP_FIRST_MACRO_LOCATION && map->reason == LC_MODULE;
}

// True means there is nothing new to print: the map was not included from anywhere, or its include
// point is already in the set. Asking also records the point, so a second query for the same map
// gives true. Module maps are not recorded.
bool include_chain_seen(diagnostic_engine* engine, const ordinary_line_map* map)
{
    if (map->include_point == 0)
        return true;
    // A module's source file shows up renamed inside the module map.
    const ordinary_line_map* probe = map->reason == LC_RENAME ? linemap_includer_map(global_line_maps, map) : map;
    if (is_module_map(probe))
        return false;
    if (!engine->includes_seen)
        engine->includes_seen = location_set_create();
    return location_set_insert(engine->includes_seen, map->include_point);
}

// Even indexes open a chain and the odd ones after them continue it. Index 0 is not requested,
// because the first round always has need_include set.
const char* chain_message(int index)
{
    static const char* const messages[] = {
        nullptr,     "                 from", "In file included from", "        included from", "In module",
        "of module", "In module imported at", "imported at",
    };
    return messages[index];
}

}  // namespace

void diagnostic_report_include_chain(diagnostic_engine* engine, location_t location)
{
    pp_context* printer = engine->printer;
    // Done before any early return, so the diagnostic starts on its own line even without a chain.
    if (printer->need_newline) {
        pp_put_newline(printer);
        printer->need_newline = false;
    }
    const line_map_set* set = global_line_maps;
    if (location < FIRST_MAPPED_LOCATION || !set)
        return;
    const ordinary_line_map* map = nullptr;
    linemap_resolve_location(set, location, RESOLVE_TO_DEFINITION, &map);
    if (!map || map == engine->last_include_map)
        return;
    // Remembered even if no chain is printed, so further diagnostics from the same map return
    // early.
    engine->last_include_map = map;
    if (include_chain_seen(engine, map))
        return;

    bool first = true;
    bool need_include = true;
    bool was_module = is_module_map(map);
    do {
        // Taken before stepping outwards: the include point belongs to the inner map but lies in
        // the includer.
        const location_t where = map->include_point;
        map = linemap_includer_map(set, map);
        if (!map)
            break;
        const bool is_module = is_module_map(map);
        const expanded_location place = linemap_expand_location(set, map, where);

        char line_column[32] = "";
        if (place.line != 0) {
            // Only the innermost include shows a column.
            const int column = first && engine->show_column ? diagnostic_display_column(engine, place) : -1;
            if (column >= 0)
                std::snprintf(line_column, sizeof line_column, ":%d:%d", place.line, column);
            else
                std::snprintf(line_column, sizeof line_column, ":%d", place.line);
        }
        // For a header included by a second header that main.c includes, the first round gives 2,
        // "In file included from", and the second gives 0 + 1, the aligned "from".
        const int index = (was_module ? 6 : is_module ? 4 : need_include ? 2 : 0) + (first ? 0 : 1);
        const char* separator = first ? "" : was_module ? ", " : ",\n";
        pp_verbatim_printf(printer, "%s%s %r%s%s%R", separator, diagnostic_translate(chain_message(index)), "locus",
                           place.file ? place.file : "", line_column);
        first = false;
        // Must precede the update of was_module: the round after a module has to spell out
        // "included from" again.
        need_include = was_module;
        was_module = is_module;
    } while (!include_chain_seen(engine, map));
    pp_verbatim_printf(printer, ":");
    pp_put_newline(printer);
}
