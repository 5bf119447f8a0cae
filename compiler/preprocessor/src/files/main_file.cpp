// Opening the main file.

#include "buffers/buffers.h"
#include "files/files.h"

#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"

namespace {

search_dir* main_file_directory(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    if (engine->options.preprocessed_input)
        return internals->no_search_dir;
    switch (engine->options.main_search) {
    case 2:
        return internals->quote_chain;
    case 3:
        return internals->bracket_chain;
    default:
        return internals->no_search_dir;
    }
}

// Preprocessed input starts with line 1 of its file; a leading line marker
// naming another place is the directive code's to run.
void start_preprocessed_input(cpp_engine* engine)
{
    line_map_set* maps = engine->line_maps;
    if (!maps->ordinary_used)
        return;
    ordinary_line_map* map = &maps->ordinary_maps[maps->ordinary_used - 1];
    map->first_line = 1;
    change_line_map_file(engine, LC_RENAME_VERBATIM, map->file, 1, map->sysp);
}

}  // namespace

const char* cpp_open_main_file(cpp_engine* engine, const char* name, bool inject)
{
    cpp_engine_internals* internals = engine->internals;
    if (internals->deps || engine->options.deps_style)
        deps_add_implied_target(cpp_get_dependency_record(engine), name);

    include_file* file = find_file(engine, name, main_file_directory(engine), false, LOOKUP_NORMAL, 0);
    internals->main_file = file;
    if (!file || include_file_failed(file))
        return nullptr;

    const bool preprocessed = engine->options.preprocessed_input;
    if (!_cpp_push_file(engine, file, inject || preprocessed ? INC_MAIN_INJECTED : INC_MAIN, 0))
        return nullptr;
    if (preprocessed)
        start_preprocessed_input(engine);

    const ordinary_line_map* map = linemap_last_ordinary_map(engine->line_maps);
    internals->main_location = map->map_start;
    return map->file;
}
