// Precompiled-header candidates.

#include "files/pch_candidates.h"
#include "files/file_tables.h"

#include "diagnostics/converted_source.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"
#include "support/concat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

const char PCH_SUFFIX[] = ".kvh";

// Only before anything but forced pre-includes was seen ahead of the main file.
bool pch_allowed(cpp_engine* engine, const include_file* file)
{
    const cpp_engine_internals* internals = engine->internals;
    if (!file->name[0] || !internals->callbacks.check_pch)
        return false;
    // The newest file that is not a pre-include decides. After the main file, a first header a.h
    // may use a precompiled header; once a.h is in the list, a following b.h may not. The file
    // being looked up is not in the list yet.
    for (const include_file* seen = internals->all_files; seen; seen = seen->next_file)
        if (!seen->implicit_preinclude)
            return seen == internals->main_file;
    return true;
}

void list_candidate(cpp_engine* engine, bool usable, const char* candidate)
{
    if (!engine->options.list_includes)
        return;
    // Counting from 1 gives one dot less than the depth: none at depth 1, two at depth 3.
    for (unsigned level = 1; level < engine->line_maps->depth; ++level)
        std::putc('.', stderr);
    std::fprintf(stderr, "%c %s\n", usable ? '!' : 'x', candidate);
}

bool try_candidate(cpp_engine* engine, include_file* file, const char* candidate)
{
    // The open works on the file's source record, so the candidate takes the place of the header's
    // path for the duration of the try.
    const char* saved_path = file->source.path;
    file->source.path = candidate;
    bool usable = false;
    if (cpp_open_source_file(&file->source)) {
        usable = engine->internals->callbacks.check_pch(engine, candidate, file->source.descriptor) != 0;
        // A rejected candidate is closed so that the record is free for the next one or for the
        // header. An accepted one must stay open for its reader.
        if (!usable)
            close_include_file(file);
        list_candidate(engine, usable, candidate);
    }
    file->source.path = saved_path;
    return usable;
}

// The entries of the directory in the order it lists them.
char* first_usable_entry(cpp_engine* engine, include_file* file, const char* directory_name)
{
    DIR* directory = opendir(directory_name);
    if (!directory)
        return nullptr;
    char* usable = nullptr;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Makes a copy of the entry name, which readdir may overwrite on its next call and
        // closedir ends.
        char* candidate = concat_strings(directory_name, "/", entry->d_name, nullptr);
        if (try_candidate(engine, file, candidate)) {
            usable = candidate;
            break;
        }
        std::free(candidate);
    }
    closedir(directory);
    return usable;
}

}  // namespace

pch_search_result find_pch_candidate(cpp_engine* engine, include_file* file)
{
    if (!pch_allowed(engine, file))
        return PCH_NONE;
    char* candidate = concat_strings(file->source.path, PCH_SUFFIX, nullptr);
    struct stat status;
    // Without this test, a header that has no candidate at all would be counted as one with an
    // invalid candidate.
    if (stat(candidate, &status) != 0) {
        std::free(candidate);
        return PCH_NONE;
    }
    char* usable = nullptr;
    // For a directory the candidate text is just its name and is freed; the usable text is the
    // separate path of an entry inside it.
    if (S_ISDIR(status.st_mode)) {
        usable = first_usable_entry(engine, file, candidate);
        std::free(candidate);
    } else if (try_candidate(engine, file, candidate)) {
        usable = candidate;
    } else {
        std::free(candidate);
    }
    // An empty or unreadable directory ends here too, since it exists but offers nothing usable.
    if (!usable)
        return PCH_INVALID;
    // The heap text now belongs to the file record.
    file->pch_name = usable;
    return PCH_USABLE;
}
