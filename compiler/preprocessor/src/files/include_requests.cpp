// The ways a file is asked for: include directives, command-line and forced
// includes, presence tests, C++ header units, and the questions about files
// already seen.

#include "files/file_tables.h"
#include "files/files.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location.h"

#include <cerrno>

namespace {

// Turns each kind of request for a file into a start directory and a lookup kind for find_file,
// then either pushes the file that was found or answers from its record. A failed lookup usually
// still yields a record with its error in saved_errno, so a null test alone does not tell whether
// a file exists. The questions about files already seen read just the file table and start no
// search.
location_t highest_line(const cpp_engine* engine) { return engine->line_maps->highest_line; }

// The found file, or null when there is no start directory.
include_file* lookup(cpp_engine* engine, const char* name, bool angled, include_kind kind, location_t location)
{
    search_dir* start = search_start_dir(engine, name, angled, kind);
    return start ? find_file(engine, name, start, angled, LOOKUP_NORMAL, location) : nullptr;
}

}  // namespace

bool push_include(cpp_engine* engine, const char* name, bool angled, include_kind kind, location_t location)
{
    search_dir* start = search_start_dir(engine, name, angled, kind);
    if (!start)
        return false;
    // As a pre-include, a missing forced file comes back null and makes the push fail here. In the
    // other kinds a missing file reaches _cpp_push_file with its error set.
    const lookup_kind how = kind == INC_FORCED ? LOOKUP_PRE_INCLUDE : LOOKUP_NORMAL;
    include_file* file = find_file(engine, name, start, angled, how, location);
    return file && _cpp_push_file(engine, file, kind, location);
}

bool cpp_push_command_line_include(cpp_engine* engine, const char* name)
{
    cpp_engine_internals* internals = engine->internals;
    // The directory record keeps the name pointer it is given, which a string literal allows. An
    // absolute name needs no directory in front of it.
    search_dir* start = name[0] == '/' ? internals->no_search_dir : get_search_dir(engine, "./", 0);
    // The slot before the current one may be read for the location of a message.
    if (engine->cur_token && engine->cur_token != engine->cur_run_first)
        engine->cur_token[-1].location = 0;
    include_file* file = find_file(engine, name, start, false, LOOKUP_NORMAL, highest_line(engine));
    return _cpp_push_file(engine, file, INC_COMMAND_LINE, highest_line(engine));
}

bool cpp_push_forced_include(cpp_engine* engine, const char* name)
{
    cpp_engine_internals* internals = engine->internals;
    // A relative name is searched along the bracket chain, not in "./" as for a command-line
    // include. The chain can be empty, hence the test below.
    search_dir* start = name[0] == '/' ? internals->no_search_dir : internals->bracket_chain;
    if (!start) {
        cpp_report(engine, CPP_LEVEL_ERROR, "no include path in which to search for %s", name);
        return false;
    }
    include_file* file = find_file(engine, name, start, true, LOOKUP_PRE_INCLUDE, highest_line(engine));
    return file && _cpp_push_file(engine, file, INC_FORCED, highest_line(engine));
}

bool has_header(cpp_engine* engine, const char* name, bool angled, include_kind kind)
{
    search_dir* start = search_start_dir(engine, name, angled, kind);
    if (!start)
        return false;
    // No null test is needed: with a start directory, this lookup kind returns a record even for a
    // missing file.
    const include_file* file = find_file(engine, name, start, angled, LOOKUP_HAS_INCLUDE, 0);
    // A file that exists but cannot be opened, for example with EACCES, still counts as present.
    return file->source.saved_errno != ENOENT;
}

const char* find_header_unit(cpp_engine* engine, const char* name, bool angled, location_t location)
{
    include_file* file = lookup(engine, name, angled, INC_INCLUDE, location);
    if (!file)
        return nullptr;
    // Only the path is wanted, so the descriptor that the lookup may have opened is given back.
    close_include_file(file);
    file->header_unit = 1;
    mark_file_once_only(engine, file);
    return file->source.path;
}

const char* probe_header_unit(cpp_engine* engine, const char* name, bool angled, location_t location)
{
    // Unlike find_header_unit, this sets neither the header-unit mark nor the once-only mark, so
    // asking does not change how the file is treated later.
    const include_file* file = lookup(engine, name, angled, INC_INCLUDE, location);
    return file ? file->source.path : nullptr;
}

int file_newer_than_current(cpp_engine* engine, const char* name, bool angled)
{
    include_file* file = lookup(engine, name, angled, INC_INCLUDE, 0);
    if (!file || file->source.saved_errno)
        return -1;
    close_include_file(file);
    const source_buffer* buffer = engine->internals->buffer;
    // Without a current file there is no time to compare with, which gives the same answer as a
    // file that was not found.
    if (!buffer || !buffer->file)
        return -1;
    // Equal times count as not newer: 101 against 100 gives 1, 100 against 100 gives 0.
    return file->status.st_mtime > buffer->file->status.st_mtime;
}

bool cpp_file_was_included(cpp_engine* engine, const char* name)
{
    // Entries are matched by the name as it was asked for. A successful lookup is enough, so a
    // presence test that found the file also makes this true.
    for (const file_table_entry* entry = file_entries_named(engine, name); entry; entry = entry->next)
        if (entry->u.file->source.saved_errno == 0)
            return true;
    return false;
}

bool cpp_file_was_included_before(cpp_engine* engine, const char* name, location_t location)
{
    // An ad hoc location does not compare in source order, so it is replaced by the plain location
    // it stands for.
    if (location_is_adhoc(location))
        location = linemap_adhoc_locus(engine->line_maps, location);
    // An entry made at 50 counts for a question at 60 but not for one at 40. Entries made with
    // location 0, as by has_header, come before every place.
    for (const file_table_entry* entry = file_entries_named(engine, name); entry; entry = entry->next)
        if (entry->u.file->source.saved_errno == 0 && entry->location <= location)
            return true;
    return false;
}

const char* include_file_name(const include_file* file) { return file->name; }
const struct stat* include_file_status(const include_file* file) { return &file->status; }
const char* include_file_path(const include_file* file) { return file->source.path; }
search_dir* include_file_dir(const include_file* file) { return file->dir; }
source_buffer* cpp_current_buffer(cpp_engine* engine) { return engine->internals->buffer; }
include_file* buffer_file(const source_buffer* buffer) { return buffer->file; }
source_buffer* buffer_previous(const source_buffer* buffer) { return buffer->prev; }
