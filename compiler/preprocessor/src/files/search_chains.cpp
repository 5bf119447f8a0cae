// The search chains, and the file-level settings of the current buffer.

#include "buffers/buffers.h"
#include "files/file_tables.h"
#include "files/files.h"

#include "diagnostics/internal_error.h"
#include "support/filenames.h"

#include <cstring>

namespace {

const char FILES_CHECK_SOURCE[] = "quenmar/files";

}  // namespace

// The engine keeps the caller's list pointers and no copies, so the directories must stay alive
// while lookups use them. The walk also resets each directory's name_map and stores its length,
// which cpp_retrofit_as_include relies on.
void cpp_set_search_chains(cpp_engine* engine, search_dir* quote, search_dir* bracket, bool quote_skips_source_dir)
{
    cpp_engine_internals* internals = engine->internals;
    internals->quote_chain = quote;
    // This default stays when bracket is null or is not met in the walk below, so angled names
    // then search the whole quote chain.
    internals->bracket_chain = quote;
    internals->quote_skips_source_dir = quote_skips_source_dir;
    // A bracket chain that is not a tail of the quote chain is ignored.
    for (search_dir* directory = quote; directory; directory = directory->next) {
        directory->name_map = nullptr;
        directory->length = static_cast<std::uint32_t>(std::strlen(directory->name));
        if (directory == bracket)
            internals->bracket_chain = bracket;
    }
}

void cpp_mark_system_header(cpp_engine* engine, bool system, bool c_linkage)
{
    source_buffer* buffer = engine->internals->buffer;
    const ordinary_line_map* map = linemap_last_ordinary_map(engine->line_maps);
    if (!buffer || !map)
        return;
    // 0 marks an ordinary file, 1 a system header and 2 a system header with C linkage; c_linkage
    // has no effect when system is false.
    buffer->sysp = !system ? 0 : c_linkage ? 2 : 1;
    const std::uint32_t line = linemap_line_of(map, engine->line_maps->highest_line);
    // The rename repeats the same file and current line, so only the system-header state changes
    // from here on.
    change_line_map_file(engine, LC_RENAME, map->file, line, buffer->sysp);
}

void cpp_retrofit_as_include(cpp_engine* engine)
{
    cpp_engine_internals* internals = engine->internals;
    include_file* main = internals->main_file;
    const source_buffer* buffer = internals->buffer;
    if (!main || !buffer || buffer->prev || buffer->file != main)
        internal_check_failed(FILES_CHECK_SOURCE, __LINE__, "cpp_retrofit_as_include");

    const std::size_t length = std::strlen(main->name);
    for (search_dir* directory = internals->quote_chain; directory; directory = directory->next) {
        const std::size_t prefix = directory->length;
        // The prefix has to end at a slash: directory "inc" matches "inc/a.h" but not
        // "include/a.h", whose character 3 is 'l'. Testing prefix < length first keeps the index
        // inside the name.
        if (prefix < length && main->name[prefix] == '/' &&
            filename_compare_n(main->name, directory->name, prefix) == 0) {
            // The first match in chain order wins, and search_start_dir later takes dir->next from
            // it for an "include_next" in this file.
            main->dir = directory;
            if (directory->system_level)
                cpp_mark_system_header(engine, true, false);
            break;
        }
    }
    internals->guard_macro = nullptr;
    internals->guard_valid = 1;
}

void cpp_switch_file(cpp_engine* engine, line_map_reason reason, const char* name)
{
    change_line_map_file(engine, reason, name, 1, 0);
}
