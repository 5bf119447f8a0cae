// Reporting a file change to the line maps and to the client.

#include "buffers/buffers.h"

#include <cstring>

namespace {

bool same_file_name(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// Preprocessed input names its built-in lines twice; the second time the
// map of the first is started over instead of adding another.
const ordinary_line_map* reusable_map(const line_map_set* maps, line_map_reason reason, const char* file_name,
                                      std::uint32_t line)
{
    if (line != 0 || reason != LC_RENAME_VERBATIM)
        return nullptr;
    const ordinary_line_map* map = linemap_last_ordinary_map(maps);
    if (!map || map->first_line != 0 || !same_file_name(map->file, file_name) ||
        linemap_line_of(map, maps->highest_line) != 2)
        return nullptr;
    return map;
}

}  // namespace

void change_line_map_file(cpp_engine* engine, line_map_reason reason, const char* file_name, std::uint32_t line,
                          unsigned system_level)
{
    line_map_set* maps = engine->line_maps;
    const ordinary_line_map* map = reusable_map(maps, reason, file_name, line);
    if (map) {
        maps->highest_location = maps->highest_line = map->map_start;
    } else {
        map = linemap_add_ordinary_map(maps, reason, system_level, file_name, line);
        if (map)
            linemap_begin_line(maps, map->first_line, COLUMN_HINT_AFTER_DIRECTIVE);
    }
    if (auto on_file_change = engine->internals->callbacks.on_file_change)
        on_file_change(engine, map);
}
