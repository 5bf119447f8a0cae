/*
 * Builds the absolute path of the working directory by climbing through ".." until it reaches the
 * root. At each level it searches the parent for the entry whose device and inode match the
 * directory just left. Names are written from the end of the buffer towards its front, because the
 * last component is found first; the finished path is then moved to the start. Failures share one
 * exit that releases what is held and sets errno.
 */
#include "fileutils/canonical_path.h"
#include "fileutils/safe_fd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

char* working_dir_name(char* buffer, size_t size)
{
    if (buffer && size == 0) {
        errno = EINVAL;
        return nullptr;
    }
    bool allocated = !buffer;
    // Only a null buffer with size 0 may grow. A null buffer with a size is allocated here too,
    // but a path that does not fit fails with ERANGE, as it does for a caller's own buffer.
    bool may_grow = !buffer && size == 0;
    size_t allocated_size = size;
    if (!buffer) {
        allocated_size = size == 0 ? 4096 : size;
        buffer = static_cast<char*>(malloc(allocated_size));
        if (!buffer)
            return nullptr;
    }
    size_t capacity = allocated_size;
    char* start = buffer + capacity - 1;
    *start = '\0';

    DIR* stream = nullptr;
    int fd = AT_FDCWD;
    int error = 0;
    struct stat current, root;
    if (lstat(".", &current) != 0 || lstat("/", &root) != 0) {
        error = errno;
        goto fail;
    }
    while (!(current.st_dev == root.st_dev && current.st_ino == root.st_ino)) {
        // Opened relative to the previous directory's descriptor, which belongs to the stream, so
        // that stream can be closed only after this call.
        int parent_fd = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent_fd < 0) {
            error = errno;
            goto fail;
        }
        struct stat parent;
        if (fstat(parent_fd, &parent) != 0) {
            error = errno;
            close(parent_fd);
            goto fail;
        }
        if (stream) {
            if (closedir(stream) != 0) {
                stream = nullptr;
                error = errno;
                close(parent_fd);
                goto fail;
            }
            stream = nullptr;
        }
        bool mount_point = parent.st_dev != current.st_dev;
        stream = fdopendir(parent_fd);
        if (!stream) {
            error = errno;
            close(parent_fd);
            goto fail;
        }
        // The stream now owns the descriptor, and closedir closes it; a separate close would be a
        // second one.
        fd = parent_fd;
        bool shortcut = true;
        bool found = false;
        const char* entry_name = nullptr;
        while (!found) {
            // readdir returns null both at the end and on failure; only errno tells them apart, so
            // it is cleared before each call.
            errno = 0;
            struct dirent* entry = readdir(stream);
            if (!entry) {
                if (errno == 0 && shortcut) {
                    // The first pass trusts the inode numbers in the listing to avoid a stat per
                    // entry. If that finds nothing, a second pass checks every entry.
                    shortcut = false;
                    rewinddir(stream);
                    continue;
                }
                error = errno ? errno : ENOENT;
                goto fail;
            }
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            // At a mount point the listing may show the inode of the covered directory, so the
            // number cannot be used to skip entries there.
            if (shortcut && !mount_point && entry->d_ino != current.st_ino)
                continue;
            struct stat status;
            if (fstatat(parent_fd, n, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode) && status.st_dev == current.st_dev && status.st_ino == current.st_ino) {
                found = true;
                entry_name = n;
            }
        }
        size_t name_length = strlen(entry_name);
        size_t used = buffer + capacity - start;
        // The extra byte is for the slash in front of the name.
        while (static_cast<size_t>(start - buffer) < name_length + 1) {
            if (!may_grow) {
                error = ERANGE;
                goto fail;
            }
            size_t increase = capacity > name_length ? capacity : name_length;
            size_t grown = capacity + increase;
            if (grown < capacity) {
                error = ENOMEM;
                goto fail;
            }
            char* bigger = static_cast<char*>(realloc(buffer, grown));
            if (!bigger) {
                error = ENOMEM;
                goto fail;
            }
            // The text must stay at the end of the buffer. With 4000 bytes used, growing from 4096
            // to 8192 moves them from offset 96 to 4192.
            memmove(bigger + grown - used, bigger + capacity - used, used);
            buffer = bigger;
            capacity = grown;
            start = buffer + capacity - used;
        }
        start -= name_length;
        // The name still lies in the stream's own storage, so it is copied before the next round
        // closes the stream.
        memcpy(start, entry_name, name_length);
        *--start = '/';
        current = parent;
    }
    if (stream && closedir(stream) != 0) {
        stream = nullptr;
        error = errno;
        goto fail;
    }
    stream = nullptr;
    // Nothing was written, so the working directory is the root. A buffer of one byte holds only
    // the terminator and has no room for "/".
    if (*start == '\0') {
        if (start == buffer) {
            if (!may_grow) {
                error = ERANGE;
                goto fail;
            }
        }
        *--start = '/';
    }
    {
        size_t length = buffer + capacity - start;
        memmove(buffer, start, length);
        if (may_grow) {
            // If shrinking fails, the larger block is still valid and is returned.
            char* smaller = static_cast<char*>(realloc(buffer, length));
            if (smaller)
                buffer = smaller;
        }
    }
    return buffer;

fail:
    if (stream)
        closedir(stream);
    // A caller's own buffer is never freed.
    if (allocated)
        free(buffer);
    // Set last, since closedir and free may change errno.
    errno = error;
    return nullptr;
}
