// Opening the main file.

#include "buffers/buffers.h"
#include "directives/directives.h"
#include "files/files.h"
#include "token_stream/token_runs.h"
#include "token_stream/token_stream.h"

#include "preprocessor/dependency_record.h"
#include "preprocessor/deps.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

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

// "# 1 " or "# 0 " at the start of the text still to be read: a line
// marker written by the preprocessor that made the input.
bool starts_with_line_marker(const source_buffer* buffer)
{
    const unsigned char* p = buffer->next_line;
    return buffer->rlimit - p > 4 && p[0] == '#' && p[1] == ' ' && (p[2] == '0' || p[2] == '1') && p[3] == ' ';
}

// A second marker whose file name ends in "//" records the directory the
// input was made in; any other line is read again as text.
void read_working_directory_marker(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    if (!starts_with_line_marker(internals->buffer))
        return;
    next_lexed_token(engine);
    engine->in_directive = 1;
    next_lexed_token(engine);
    const pp_token* name = next_lexed_token(engine);
    engine->in_directive = 0;
    const unsigned length = name->value.literal.length;
    const unsigned char* text = name->value.literal.text;
    if (name->kind != CPP_STRING || length < 5 || text[length - 2] != '/' || text[length - 3] != '/') {
        step_back_lexed_tokens(engine, 3);
        return;
    }
    if (internals->callbacks.on_dir_change == nullptr)
        return;
    char* directory = static_cast<char*>(malloc_or_exit(length - 3));
    std::memcpy(directory, text + 1, length - 4);
    directory[length - 4] = '\0';
    internals->callbacks.on_dir_change(engine, directory);
    std::free(directory);
}

// The marker renamed the file before any line of it was read: the map it
// made takes the place of the one the file was entered with.
void fold_verbatim_rename(line_map_set* maps)
{
    if (maps->ordinary_used < 2)
        return;
    ordinary_line_map* newest = &maps->ordinary_maps[maps->ordinary_used - 1];
    if (newest->reason != LC_RENAME_VERBATIM)
        return;
    ordinary_line_map* before = newest - 1;
    ordinary_line_map moved = *newest;
    moved.map_start = before->map_start;
    moved.reason = before->reason;
    *before = moved;
    --maps->ordinary_used;
    maps->ordinary_cache = 0;
    maps->highest_location = maps->highest_line = moved.map_start;
}

bool run_leading_line_marker(cpp_engine* engine)
{
    if (!starts_with_line_marker(engine->internals->buffer))
        return false;
    const pp_token* hash = next_lexed_token(engine);
    if (!_cpp_run_directive_line(engine, hash->flags & TF_PREV_WHITE))
        return false;
    read_working_directory_marker(engine);
    fold_verbatim_rename(engine->line_maps);
    return true;
}

// Preprocessed input names its own file and line in a leading line marker;
// without one it starts at line 1 of the file read.
void start_preprocessed_input(cpp_engine* engine)
{
    if (run_leading_line_marker(engine))
        return;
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
