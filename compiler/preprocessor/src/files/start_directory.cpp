// Where a lookup starts: the rules for absolute names, "include_next",
// angled names, command-line includes and the including file's directory.

#include "files/file_tables.h"
#include "files/files.h"

#include "diagnostics/cpp_diagnostics.h"

namespace {

include_file* current_file(cpp_engine* engine)
{
    const cpp_engine_internals* internals = engine->internals;
    return internals->buffer ? internals->buffer->file : internals->main_file;
}

// A text buffer has no file: its names are taken relative to the current directory.
search_dir* directory_of_current_file(cpp_engine* engine, include_file* file)
{
    const source_buffer* buffer = engine->internals->buffer;
    return get_search_dir(engine, file ? file_dir_name(file) : "", buffer ? buffer->sysp : 0);
}

search_dir* chain_or_error(cpp_engine* engine, search_dir* directory, const char* name)
{
    if (!directory)
        cpp_report(engine, CPP_LEVEL_ERROR, "no include path in which to search for %s", name);
    return directory;
}

}  // namespace

search_dir* search_start_dir(cpp_engine* engine, const char* name, bool angled, include_kind kind)
{
    cpp_engine_internals* internals = engine->internals;
    if (name[0] == '/')
        return internals->no_search_dir;
    include_file* file = current_file(engine);
    if (kind == INC_INCLUDE_NEXT && file && file->dir && file->dir != internals->no_search_dir)
        return chain_or_error(engine, file->dir->next, name);
    if (angled)
        return chain_or_error(engine, internals->bracket_chain, name);
    if (kind == INC_COMMAND_LINE)
        return get_search_dir(engine, "./", 0);
    if (internals->quote_skips_source_dir)
        return chain_or_error(engine, internals->quote_chain, name);
    return directory_of_current_file(engine, file);
}

include_file* fake_include(cpp_engine* engine, const char* name)
{
    return find_file(engine, name, directory_of_current_file(engine, current_file(engine)), false, LOOKUP_FAKE, 0);
}
