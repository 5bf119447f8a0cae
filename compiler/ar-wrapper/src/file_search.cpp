/*
 * Looks for a usable file by joining a name to each directory of a prefix list in order, and
 * returns the first match as text the caller has to free. Absolute names bypass the list. Progress
 * goes to standard error when the debug switch kept with the prefix lists is on.
 */
#include "ar_wrapper/file_search.h"

#include "ar_wrapper/prefix_list.h"
#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void trace(const char* text)
{
    if (find_debug_enabled())
        std::fputs(text, stderr);
}

void trace_empty_list(const tool_prefix_list* list)
{
    if (list->head == nullptr)
        trace("  - failed: no entries in prefix list\n");
}

// Directories are ruled out separately because access with X_OK also succeeds on a directory that
// may be searched.
bool is_usable_file(const char* candidate, int mode)
{
    struct stat info {};
    return stat(candidate, &info) == 0 && !S_ISDIR(info.st_mode) && access(candidate, mode) == 0;
}

}  // namespace

char* find_on_prefixes(const tool_prefix_list* list, const char* name, int mode)
{
    std::size_t name_length = std::strlen(name);
    // One buffer serves every candidate, as longest_length is at least the length of each
    // directory: "/usr/bin/" and "ar" need 9 + 2 + 1 bytes.
    auto* candidate =
        static_cast<char*>(malloc_or_exit(static_cast<std::size_t>(list->longest_length) + name_length + 1));
    if (find_debug_enabled())
        std::fprintf(stderr, "Looking for '%s'\n", name);

    if (name[0] == '/') {
        if (access(name, mode) == 0) {
            std::memcpy(candidate, name, name_length + 1);
            trace("  - found: absolute path\n");
            return candidate;
        }
        trace("  - failed to locate using absolute path\n");
        trace_empty_list(list);
        std::free(candidate);
        return nullptr;
    }

    for (const prefix_entry* entry = list->head; entry != nullptr; entry = entry->next) {
        std::size_t directory_length = std::strlen(entry->directory);
        std::memcpy(candidate, entry->directory, directory_length);
        // The extra byte copies the name's terminator, which also cuts off what a longer previous
        // candidate left behind.
        std::memcpy(candidate + directory_length, name, name_length + 1);
        if (is_usable_file(candidate, mode))
            return candidate;
    }
    trace_empty_list(list);
    std::free(candidate);
    return nullptr;
}
