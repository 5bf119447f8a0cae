// Directory prefixes removed from target and dependency names.

#include "deps_internal.h"
#include "support/filenames.h"

#include <cstring>

// "src:lib" adds two entries, each with its own copy of the text. A colon at the end adds nothing,
// because the loop stops at the NUL after it.
void deps_add_vpath_list(deps_state* deps, const char* list)
{
    const char* piece = list;
    while (*piece) {
        const char* colon = std::strchr(piece, ':');
        const std::size_t length = colon ? std::size_t(colon - piece) : std::strlen(piece);
        deps_array_append(&deps->vpath, vpath_entry{strndup_or_exit(piece, length), length});
        if (!colon)
            break;
        piece = colon + 1;
    }
}

// The newest matching entry wins; a prefix followed by "/../" does not match.
const char* strip_vpath_prefix(const deps_state* deps, const char* name)
{
    // Runs from the last entry to the first; the decrement inside the test keeps the unsigned
    // index from passing below zero.
    for (std::uint32_t i = deps->vpath.count; i-- > 0;) {
        const vpath_entry& entry = deps->vpath.elements[i];
        if (filename_compare_n(entry.text, name, entry.length) != 0)
            continue;
        // The prefix must end at a "/" in the name: entry "src" turns "src/a.c" into "a.c" but
        // leaves "srcs/a.c" alone.
        const char* rest = name + entry.length;
        if (*rest == '/' && std::strncmp(rest, "/../", 4) != 0) {
            name = rest + 1;
            break;
        }
    }
    // Repeats so that "././/a.c" becomes "a.c", including any extra slashes after each "./".
    while (name[0] == '.' && name[1] == '/') {
        name += 2;
        while (*name == '/')
            ++name;
    }
    return name;
}
