/*
 * Turns a path name into an absolute one without dots or repeated slashes, normally with symbolic
 * links resolved. The name is consumed one component at a time while the result grows at its end.
 * A link's target is put in front of the text still to come, so the same loop works through it.
 * After many links, a set of visited places starts to watch for loops. The mode decides how much
 * of the path has to exist.
 */
#include "fileutils/canonical_path.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/hash_set.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The 21st link is the first to be recorded, so paths with fewer links never pay for the stat call
// and the set.
constexpr int links_followed_unchecked = 20;

// The text after a component asks for a directory: slashes and then the
// end, a final "." or "..", or ".." and a further slash.
bool needs_directory_check(const char* rest)
{
    if (*rest != '/')
        return false;
    while (*rest == '/')
        rest++;
    if (*rest == '\0')
        return true;
    if (rest[0] == '.' && rest[1] == '\0')
        return true;
    // Without this case f/.. would drop f from the result although nothing had shown f to be a
    // directory.
    return rest[0] == '.' && rest[1] == '.' && (rest[2] == '\0' || rest[2] == '/');
}

bool only_slashes(const char* rest)
{
    while (*rest == '/')
        rest++;
    return *rest == '\0';
}

// Drops the last component of the result (never the root).
char* drop_last_component(char* result, char* end)
{
    // For /a/b the result is /a, and for /a it is the root.
    if (end > result + 1) {
        while (end > result + 1 && end[-1] != '/')
            end--;
        if (end > result + 1)
            end--;
    }
    *end = '\0';
    return end;
}

// The added slash makes the lookup fail on a plain file. It needs one spare byte beyond the
// terminator, which the caller reserves, and is removed again before returning.
bool accessible_as_directory(scratch_area* result_area, char* end)
{
    end[0] = '/';
    end[1] = '\0';
    bool ok = faccessat(AT_FDCWD, result_area->data, F_OK, AT_EACCESS) == 0;
    end[0] = '\0';
    return ok;
}

struct canonical_state {
    scratch_area result;
    scratch_area link;
    scratch_area rest;
    hash_set* loop_set = nullptr;

    canonical_state()
    {
        scratch_init(&result);
        scratch_init(&link);
        scratch_init(&rest);
    }
    ~canonical_state()
    {
        if (loop_set)
            hash_set_destroy(loop_set);
        scratch_free(&result);
        scratch_free(&link);
        scratch_free(&rest);
    }
};

}  // namespace

// The low two bits of mode choose what must exist, and 3 is no valid choice. Returns a new string,
// or null with errno set; lack of memory ends in die_memory_exhausted instead.
char* canonical_path_impl(const char* name, int mode)
{
    int must_exist = mode & 3;
    if (must_exist == 3 || !name) {
        errno = EINVAL;
        return nullptr;
    }
    if (!*name) {
        errno = ENOENT;
        return nullptr;
    }
    bool follow = !(mode & CANON_NOLINKS);
    canonical_state state;
    scratch_area& result = state.result;
    char* end;
    if (name[0] == '/') {
        strcpy(result.data, "/");
        end = result.data + 1;
    } else {
        while (!working_dir_name(result.data, result.length)) {
            if (errno == ERANGE) {
                if (!scratch_grow(&result))
                    die_memory_exhausted();
                continue;
            }
            if (errno == ENOMEM)
                die_memory_exhausted();
            return nullptr;
        }
        end = scan_for_byte(result.data, '\0');
    }

    // The remaining name lives in the rest area once a link was expanded.
    const char* p = name;
    int links = 0;
    int error = 0;
    for (;;) {
        while (*p == '/')
            p++;
        if (!*p)
            break;
        const char* component_end = p;
        while (*component_end && *component_end != '/')
            component_end++;
        size_t length = component_end - p;
        if (length == 1 && p[0] == '.') {
            p = component_end;
            continue;
        }
        if (length == 2 && p[0] == '.' && p[1] == '.') {
            // Cutting the text is right when links are followed, because the links before this
            // point are already expanded. With CANON_NOLINKS the outcome can differ from what the
            // kernel would resolve.
            end = drop_last_component(result.data, end);
            p = component_end;
            continue;
        }
        if (end[-1] != '/')
            *end++ = '/';
        // The 2 covers the terminator and the slash that accessible_as_directory adds. Growing may
        // move the data, so end is carried over as an offset.
        while (static_cast<size_t>(end - result.data) + length + 2 > result.length) {
            size_t offset = end - result.data;
            if (!scratch_grow_keep(&result))
                die_memory_exhausted();
            end = result.data + offset;
        }
        memcpy(end, p, length);
        end += length;
        *end = '\0';

        ssize_t link_length = -1;
        int link_errno = 0;
        if (follow) {
            for (;;) {
                // readlink adds no terminator and cuts long targets silently, so a result that
                // fills the space is read again with a larger buffer. The byte held back takes the
                // terminator later.
                link_length = readlink(result.data, state.link.data, state.link.length - 1);
                link_errno = errno;
                if (link_length < 0 || static_cast<size_t>(link_length) < state.link.length - 1)
                    break;
                if (!scratch_grow(&state.link))
                    die_memory_exhausted();
            }
        }
        if (link_length >= 0) {
            bool expand = true;
            if (++links > links_followed_unchecked) {
                char* component_start = end - length;
                char saved = *component_start;
                *component_start = '\0';
                struct stat parent;
                int stat_result = stat(*result.data ? result.data : ".", &parent);
                *component_start = saved;
                if (stat_result != 0) {
                    error = errno;
                    break;
                }
                if (!state.loop_set) {
                    state.loop_set =
                        hash_set_create(7, nullptr, file_id_hash_name_ino, file_id_equal_exact, file_id_free);
                    if (!state.loop_set)
                        die_memory_exhausted();
                }
                // The same remaining text met in the same directory means the expansion is going
                // in circles. The directory alone would not prove it, since a path may pass
                // through one many times.
                if (seen_set_has(state.loop_set, p, &parent)) {
                    if (must_exist != CANON_MISSING) {
                        error = ELOOP;
                        break;
                    }
                    // With CANON_MISSING a loop is no error, and the link stays in the result as
                    // an ordinary component.
                    expand = false;
                } else {
                    seen_set_add(state.loop_set, p, &parent);
                }
            }
            if (expand) {
                state.link.data[link_length] = '\0';
                size_t rest_length = strlen(component_end);
                size_t needed = link_length + rest_length + 1;
                if (needed < rest_length)
                    die_memory_exhausted();
                // The new rest: the target, then the text after this component.
                char* joined = static_cast<char*>(alloc_or_die(needed));
                // Built apart because component_end may point into the rest area that is about to
                // be overwritten. With /a/link/c and a target of x/y, joined is x/y/c and the
                // result goes back to /a.
                memcpy(joined, state.link.data, link_length);
                memcpy(joined + link_length, component_end, rest_length + 1);
                while (state.rest.length < needed) {
                    if (!scratch_grow_keep(&state.rest))
                        die_memory_exhausted();
                }
                memcpy(state.rest.data, joined, needed);
                free(joined);
                if (state.link.data[0] == '/') {
                    end = result.data + 1;
                    *end = '\0';
                } else {
                    end = drop_last_component(result.data, end);
                }
                p = state.rest.data;
                continue;
            }
            p = component_end;
            continue;
        }
        bool accepted = false;
        if (must_exist == CANON_MISSING) {
            accepted = true;
        } else if (needs_directory_check(component_end)) {
            accepted = accessible_as_directory(&result, end);
        } else if (follow) {
            // EINVAL from readlink means the name exists but is no link, which saves a separate
            // existence check.
            accepted = link_errno == EINVAL;
            if (!accepted)
                errno = link_errno;
        } else {
            accepted = *component_end != '\0' || faccessat(AT_FDCWD, result.data, F_OK, AT_EACCESS) == 0;
        }
        // Only ENOENT is forgiven, and trailing slashes still count as the end of the name.
        if (!accepted && must_exist == CANON_ALL_BUT_LAST && errno == ENOENT && only_slashes(component_end))
            accepted = true;
        if (!accepted) {
            error = errno;
            break;
        }
        p = component_end;
    }
    if (error) {
        errno = error;
        return nullptr;
    }
    if (end > result.data + 1 && end[-1] == '/')
        *--end = '\0';
    return dup_bytes_nul_or_die(result.data, end - result.data);
}

char* canonical_path(const char* name) { return canonical_path_impl(name, CANON_EXISTING); }
