/*
 * Reads symbolic link targets into heap strings, and renames with an optional refusal to replace,
 * falling back to explicit checks and a plain rename where the flag is not supported. Link reading
 * enlarges its buffer until the target leaves at least one byte free. The two halves share no
 * state, and both report failure through errno.
 */
#include "fileutils/dir_listing.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t largest_link_buffer = INT64_MAX;

// The next buffer size after one that was too small, or 0 when there is none.
size_t next_link_buffer_size(size_t size)
{
    if (size == largest_link_buffer)
        return 0;
    // Doubling stops at the limit instead of wrapping: 128 gives 256, while a size above half the
    // limit gives the limit itself, after which the next call returns 0.
    return size <= (largest_link_buffer >> 1) ? size * 2 : largest_link_buffer;
}

}  // namespace

char* read_link_at_grow(int dirfd, const char* name, size_t size_hint)
{
    size_t size;
    if (size_hint == 0) {
        // A first try in local storage; the result is copied to the heap.
        char local[128];
        ssize_t length = readlinkat(dirfd, name, local, sizeof local);
        if (length < 0)
            return nullptr;
        // readlinkat cuts a long target silently and writes no NUL, so a full buffer counts as too
        // small. A target of 127 bytes is accepted here; one of 128 bytes goes on to a 256-byte
        // buffer.
        if (static_cast<size_t>(length) < sizeof local) {
            char* copy = static_cast<char*>(malloc(length + 1));
            if (copy) {
                memcpy(copy, local, length);
                copy[length] = '\0';
            }
            return copy;
        }
        size = next_link_buffer_size(sizeof local);
    } else {
        // One byte more than the hint leaves room for the NUL. The cap keeps a huge hint from
        // causing a huge first allocation: 10 gives 11, 5000 gives 1025.
        size = size_hint < 1025 ? size_hint + 1 : 1025;
    }
    for (;;) {
        char* buffer = static_cast<char*>(malloc(size));
        if (!buffer)
            return nullptr;
        ssize_t length = readlinkat(dirfd, name, buffer, size);
        if (length < 0) {
            // Cleanup must not disturb the errno that readlinkat left for the caller.
            int saved = errno;
            free(buffer);
            errno = saved;
            return nullptr;
        }
        if (static_cast<size_t>(length) < size) {
            buffer[length] = '\0';
            if (static_cast<size_t>(length) + 1 < size) {
                // If shrinking fails, the larger block is still valid and is returned instead.
                char* smaller = static_cast<char*>(realloc(buffer, length + 1));
                if (smaller)
                    buffer = smaller;
            }
            return buffer;
        }
        free(buffer);
        size = next_link_buffer_size(size);
        if (size == 0) {
            errno = ENOMEM;
            return nullptr;
        }
    }
}

char* read_link_grow(const char* name, size_t size_hint) { return read_link_at_grow(AT_FDCWD, name, size_hint); }

namespace {

bool ends_in_slash(const char* name)
{
    size_t length = strlen(name);
    return length > 0 && name[length - 1] == '/';
}

}  // namespace

int rename_at_flags(int from_dirfd, const char* from, int to_dirfd, const char* to, unsigned flags)
{
    if (renameat2(from_dirfd, from, to_dirfd, to, flags & RENAME_FLAG_NOREPLACE ? RENAME_NOREPLACE : 0) == 0)
        return 0;
    // These errors can mean that the call or its flag is not supported, so the fallback is tried.
    // Other errors are the real outcome of the rename.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;

    bool target_missing = false;
    struct stat status;
    if (flags == RENAME_FLAG_NOREPLACE) {
        // EOVERFLOW also proves that the target exists; only its attributes did not fit the
        // structure.
        if (fstatat(to_dirfd, to, &status, AT_SYMLINK_NOFOLLOW) == 0 || errno == EOVERFLOW) {
            errno = EEXIST;
            return -1;
        }
        if (errno != ENOENT)
            return -1;
        target_missing = true;
    } else if (flags != 0) {
        errno = ENOTSUP;
        return -1;
    }

    // A trailing slash demands a directory. With a missing target only a directory source may
    // proceed; with an existing target both sides must be directories.
    if (from[0] && to[0] && (ends_in_slash(from) || ends_in_slash(to))) {
        struct stat source;
        if (fstatat(from_dirfd, from, &source, AT_SYMLINK_NOFOLLOW) != 0)
            return -1;
        bool source_is_dir = S_ISDIR(source.st_mode);
        if (target_missing) {
            if (!source_is_dir) {
                errno = ENOENT;
                return -1;
            }
        } else if (fstatat(to_dirfd, to, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !source_is_dir)
                return -1;
        } else if (!S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return -1;
        } else if (!source_is_dir) {
            errno = EISDIR;
            return -1;
        }
    }
    return renameat(from_dirfd, from, to_dirfd, to);
}
