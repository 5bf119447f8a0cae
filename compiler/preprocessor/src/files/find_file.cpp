// Looking a name up along a search chain, with the lookup cache.

#include "files/file_tables.h"
#include "files/files.h"
#include "files/name_maps.h"
#include "files/open_failure.h"
#include "files/pch_candidates.h"

#include "diagnostics/converted_source.h"
#include "diagnostics/cpp_diagnostics.h"
#include "support/alloc_or_exit.h"
#include "support/filenames.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// One lookup in progress.
struct file_search {
    cpp_engine* engine;
    include_file* file;
    location_t location;
    // Stays set for the rest of the walk once one directory had an unusable candidate. It is
    // reported only if no directory and no client hook supplies the header.
    bool invalid_pch_seen;
};

// The name map is asked first, so a mapped name wins even over a directory that builds its own
// paths. The result is a heap text that the caller owns, and a construct function may return null
// to say it has no path for the name.
char* candidate_path(cpp_engine* engine, include_file* file)
{
    search_dir* directory = file->dir;
    if (engine->options.use_name_maps)
        if (char* mapped = map_header_name(engine, directory, file->name))
            return mapped;
    if (directory->construct)
        return directory->construct(file->name, directory);
    return join_path(directory->name, file->name);
}

// A system header's resolved path, when it is shorter.
char* shortest_path(cpp_engine* engine, const search_dir* directory, char* candidate)
{
    if (!engine->options.canonical_system_headers || !directory->system_level)
        return candidate;
    char* real = real_path_dup(candidate);
    // Equal lengths keep the candidate. "/usr/lib/../include/a.h" has 23 characters and
    // "/usr/include/a.h" has 16, so the second is returned. One of the two texts is freed on
    // either path and the other belongs to the caller.
    if (std::strlen(real) < std::strlen(candidate)) {
        std::free(candidate);
        return real;
    }
    std::free(real);
    return candidate;
}

// True when the search stops at this directory: the file was found, or it
// exists and failed to open for another reason than being missing.
bool try_directory(file_search& search)
{
    cpp_engine* engine = search.engine;
    include_file* file = search.file;
    char* candidate = candidate_path(engine, file);
    if (!candidate) {
        // A directory that offers no path counts as a plain miss, so the walk goes on and a
        // presence test later reads ENOENT as "not there".
        file->source.saved_errno = ENOENT;
        set_file_path(file, nullptr);
        return false;
    }
    candidate = shortest_path(engine, file->dir, candidate);
    // A path already known to be missing is turned away before any open. It was not yet stored in
    // the file, so it is freed here and not through the file.
    if (path_is_missing(engine, candidate)) {
        file->source.saved_errno = ENOENT;
        std::free(candidate);
        return false;
    }
    // The path must be in the file before the next step, because find_pch_candidate builds its
    // candidate names from file->source.path.
    set_file_path(file, candidate);
    switch (find_pch_candidate(engine, file)) {
    case PCH_USABLE:
        return true;
    case PCH_INVALID:
        // An unusable precompiled header does not end the search: the header itself is opened
        // below as usual.
        search.invalid_pch_seen = true;
        break;
    case PCH_NONE:
        break;
    }
    if (open_include_file(file))
        return true;
    // Only a missing file lets the search go on. With EACCES in the first directory, a readable
    // file of the same name in the second is not tried. The report is made here because
    // report_search_failure runs only when the chain has ended.
    if (file->source.saved_errno != ENOENT) {
        report_open_failure(engine, file, false, search.location);
        return true;
    }
    // The path is noted as missing while the file still holds it; the reset that follows takes it
    // away from the file.
    note_missing_path(engine, candidate);
    reset_file_path(file);
    return false;
}

// The client's last chance for a file the chain does not have.
bool ask_for_missing_header(cpp_engine* engine, include_file* file)
{
    auto hook = engine->internals->callbacks.on_missing_header;
    if (!hook)
        return false;
    // The hook gets the address of file->dir, which is null by now since the walk ran off the
    // chain, so it can name the directory its file belongs to.
    const char* path = hook(engine, file->name, &file->dir);
    if (!path)
        return false;
    set_file_path(file, const_cast<char*>(path));
    if (open_include_file(file))
        return true;
    reset_file_path(file);
    return false;
}

// How a walk along the chain ended.
struct chain_walk {
    bool bracket_passed = false;
    bool quote_passed = false;
    search_dir* cached_at = nullptr;  // a chain head that had answered the name before
    include_file* cached = nullptr;   // its answer
};

// Moves the file along the chain until a directory has it, the chain ends
// (dir null), or a chain head passed on the way already knows the name.
chain_walk walk_chain(file_search& search, file_table_entry* entries)
{
    chain_walk walk;
    include_file* file = search.file;
    const cpp_engine_internals* internals = search.engine->internals;
    // The start directory is searched without asking the cache, because find_file has already
    // looked for an entry there.
    while (!try_directory(search)) {
        file->dir = file->dir->next;
        if (!file->dir)
            break;
        const bool at_bracket = file->dir == internals->bracket_chain;
        // When both chains begin with the same directory it counts as the bracket head only, so
        // find_file does not enter the name for it twice.
        const bool at_quote = !at_bracket && file->dir == internals->quote_chain;
        walk.bracket_passed |= at_bracket;
        walk.quote_passed |= at_quote;
        if (at_bracket || at_quote)
            if (file_table_entry* known = entry_for_start(entries, file->dir)) {
                walk.cached = known->u.file;
                walk.cached_at = file->dir;
                break;
            }
    }
    return walk;
}

// Invalid precompiled headers are reported for each lookup kind; the missing file itself is left
// unreported for presence tests and pre-includes, whose callers deal with it.
void report_search_failure(cpp_engine* engine, const file_search& search, bool angled, lookup_kind kind)
{
    if (search.invalid_pch_seen) {
        cpp_report(engine, CPP_LEVEL_ERROR, "one or more PCH files were found, but they were invalid");
        if (!engine->options.warn_bad_pch)
            cpp_report(engine, CPP_LEVEL_NOTE, "use -Winvalid-pch for more information");
    }
    if (kind != LOOKUP_HAS_INCLUDE && kind != LOOKUP_PRE_INCLUDE)
        report_open_failure(engine, search.file, angled, search.location);
}

// New files go to the front, so the list runs from the newest to the oldest. pch_allowed depends
// on that order.
void remember_file(cpp_engine_internals* internals, include_file* file)
{
    file->next_file = internals->all_files;
    internals->all_files = file;
}

// A passed chain head gets its own entry, so a later lookup starting there finds the answer at
// once. The start directory and the head that supplied the answer are left out, because they have
// entries already.
void add_head_entry(cpp_engine* engine, search_dir* head, bool passed, const search_dir* start,
                    const search_dir* cached_at, include_file* file, location_t location)
{
    if (passed && head != start && head != cached_at)
        add_file_entry(engine, head, file, location);
}

}  // namespace

include_file* find_file(cpp_engine* engine, const char* name, search_dir* start, bool angled, lookup_kind kind,
                        location_t location)
{
    cpp_engine_internals* internals = engine->internals;
    if (!start) {
        cpp_report_at(engine, CPP_LEVEL_INTERNAL, location, "NULL directory in find_file");
        return nullptr;
    }
    file_table_entry* entries = file_entries_named(engine, name);
    // Failures are cached too: a name that was not found before comes back with its error, without
    // a second search or report here.
    if (file_table_entry* known = entry_for_start(entries, start))
        return known->u.file;

    include_file* file = new_include_file(name);
    file->dir = start;
    const include_file* current = internals->buffer ? internals->buffer->file : nullptr;
    // The mark passes on to files looked up from inside a pre-included file. Such files do not
    // stop pch_allowed from accepting a precompiled header.
    file->implicit_preinclude = kind == LOOKUP_PRE_INCLUDE || (current && current->implicit_preinclude);

    chain_walk walk;
    // A fake lookup opens nothing; the new record is simply entered under the start directory.
    if (kind != LOOKUP_FAKE) {
        file_search search{engine, file, location, false};
        walk = walk_chain(search, entries);
        // The new record is dropped in favour of the known one, so both start directories share a
        // single record with its marks and counts.
        if (walk.cached) {
            free_include_file(file);
            file = walk.cached;
        } else if (!file->dir) {
            // Supplied by the client: not cached, so asked for again next time.
            if (ask_for_missing_header(engine, file)) {
                remember_file(internals, file);
                return file;
            }
            report_search_failure(engine, search, angled, kind);
            // A missing pre-include leaves neither a record nor a table entry, so the next request
            // searches again.
            if (kind == LOOKUP_PRE_INCLUDE) {
                free_include_file(file);
                return nullptr;
            }
        }
    }

    // A cached file is in the list already, and linking it again could close the list into a ring.
    if (!walk.cached)
        remember_file(internals, file);
    // Starting in A with chain A, Q (quote head), B (bracket head), a file found in B is entered
    // for A, B and Q; one found in Q is entered for A and Q. A file that was not found is entered
    // as well, with its error.
    add_file_entry(engine, start, file, location);
    add_head_entry(engine, internals->bracket_chain, walk.bracket_passed, start, walk.cached_at, file, location);
    add_head_entry(engine, internals->quote_chain, walk.quote_passed, start, walk.cached_at, file, location);
    return file;
}

bool include_file_failed(const include_file* file) { return file->source.saved_errno != 0; }
