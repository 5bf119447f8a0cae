/*
 * Creates a directory with the ancestors it lacks and brings its owner and mode to what was asked.
 * Ancestors are handled from the left, with the working directory moving into each through the
 * shared savewd record, so the final steps use only the last part of the name. The directory may
 * start with a reduced mode, which a second step completes once the owner is set. A separate
 * helper opens a target directory for work relative to a descriptor.
 */
#include "fileutils/dir_creation.h"

#include "fileutils/diag.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/savewd.h"
#include "fileutils/translate.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool known_missing(const char* name)
{
    struct stat status;
    // A name too long to look up cannot be there either; other errors prove nothing and give
    // false.
    return stat(name, &status) != 0 && (errno == ENOENT || errno == ENAMETOOLONG);
}

}  // namespace

// Returns the offset of the last component, or the nonzero result of savewd_chdir. After -1 the
// name stays cut behind the ancestor that failed, so the caller's message names that one.
ptrdiff_t make_ancestors(char* name, savewd_record* wd, make_ancestor_fn make_dir, void* argument)
{
    char* component = name;
    char* separator = nullptr;
    bool made = false;
    for (char* p = name; *p; p++) {
        if (*p != '/')
            continue;
        // The first slash of a run ends a component and the last one starts the next: a//b/
        // handles a, then returns offset 3 for b, since trailing slashes start nothing.
        if (!separator && p != name && p[-1] != '/')
            separator = p;
        if (!separator || p[1] == '/' || p[1] == '\0')
            continue;
        if (!(separator - component == 1 && component[0] == '.')) {
            *separator = '\0';
            bool make_failed = false;
            int make_errno = 0;
            if (strcmp(component, "..") == 0) {
                made = false;
            } else if (make_dir(name, component, argument) < 0) {
                // Not fatal yet: the directory may already exist, and the change into it decides.
                make_errno = errno;
                make_failed = true;
            } else {
                made = true;
            }
            // A directory just made must not turn out to be a link, so following is refused for
            // it.
            int result = savewd_chdir(wd, component, made ? SAVEWD_CHDIR_NOFOLLOW : 0, nullptr);
            if (result != -1)
                *separator = '/';
            if (result != 0) {
                if (make_failed && errno == ENOENT)
                    errno = make_errno;
                return result;
            }
        }
        component = p + 1;
        separator = nullptr;
    }
    return component - name;
}

// A creation_mode of -1 marks a directory that was there before; for a new one, changes made by
// name do not follow links. Takes over fd and closes it on success and failure alike.
int set_new_dir_owner_mode(int fd, const char* name, mode_t creation_mode, uid_t owner, gid_t group, mode_t mode,
                           mode_t mode_bits)
{
    bool just_created = creation_mode != static_cast<mode_t>(-1);
    struct stat status;
    int result = fd >= 0 ? fstat(fd, &status) : stat(name, &status);
    if (result == 0 && !S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        result = -1;
    }
    mode_t uncertain = 0;
    if (result == 0 && ((owner != static_cast<uid_t>(-1) && owner != status.st_uid) ||
                        (group != static_cast<gid_t>(-1) && group != status.st_gid))) {
        // Path-only descriptors need the call that takes an empty name.
        result = fd >= 0        ? fd_chown(fd, owner, group)
                 : just_created ? lchown(name, owner, group)
                                : chown(name, owner, group);
        // A change of owner may clear these bits, so the earlier status no longer vouches for them
        // and the mode is set again if mode_bits covers them.
        if (result == 0 && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
            uncertain = S_ISUID | S_ISGID;
    }
    if (result == 0 && (((status.st_mode ^ mode) | uncertain) & mode_bits)) {
        // Bits outside mode_bits keep their present value: from 02755 with mode 0700 and mode_bits
        // 0777 comes 02700.
        mode_t wanted = mode | (status.st_mode & 07777 & ~mode_bits);
        result = fd >= 0        ? fd_chmod(fd, wanted)
                 : just_created ? fchmodat(AT_FDCWD, name, wanted, AT_SYMLINK_NOFOLLOW)
                                : chmod(name, wanted);
    }
    if (fd >= 0) {
        if (result == 0)
            return close(fd);
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return result;
}

// True means the directory is in place or savewd_chdir answered -2; false means an error was
// already reported.
bool make_dir_and_parents(char* dir, savewd_record* wd, make_ancestor_fn make_ancestor, void* argument, mode_t mode,
                          announce_dir_fn announce, mode_t mode_bits, uid_t owner, gid_t group, bool keep_existing)
{
    int mkdir_errno = dir[0] != '/' ? savewd_error(wd) : 0;
    ptrdiff_t prefix = 0;
    if (mkdir_errno == 0 && make_ancestor) {
        prefix = make_ancestors(dir, wd, make_ancestor, argument);
        if (prefix == -2)
            return true;
        if (prefix == -1)
            mkdir_errno = errno;
    }
    if (mkdir_errno == 0) {
        const char* last = dir + prefix;
        bool keep_owner = owner == static_cast<uid_t>(-1) && group == static_cast<gid_t>(-1);
        bool keep_special = !(mode_bits & (S_ISUID | S_ISGID)) && !(mode & S_ISVTX);
        // Until the owner is right, group and others get nothing: 0755 starts as 0700. If only
        // special bits are pending, just their write permission is held back.
        mode_t creation_mode = mode & ~(!keep_owner ? 077 : !keep_special ? 022 : 0);
        int chdir_options = SAVEWD_CHDIR_SKIP_READABLE;
        if (mkdir(last, creation_mode) == 0) {
            announce(dir, argument);
            // A new directory skips the second step only if nothing is left to set. The umask may
            // have removed permission bits at mkdir, so any asked for in mode_bits require that
            // step.
            keep_existing = keep_owner && keep_special && !(mode & mode_bits & 0777);
            chdir_options |= SAVEWD_CHDIR_NOFOLLOW;
        } else {
            mkdir_errno = errno;
            creation_mode = static_cast<mode_t>(-1);
        }
        if (keep_existing) {
            if (mkdir_errno == 0)
                return true;
            if (mkdir_errno != ENOENT && make_ancestor) {
                struct stat status;
                if (stat(last, &status) == 0) {
                    if (S_ISDIR(status.st_mode))
                        return true;
                } else if (mkdir_errno == EEXIST && errno != ENOENT && errno != ENOTDIR) {
                    diag_error(0, errno, translate("cannot stat %s"), quote_name(dir));
                    return false;
                }
            }
        } else {
            int open_result[2];
            int chdir_result = savewd_chdir(wd, last, chdir_options, open_result);
            if (chdir_result == -2)
                return true;
            const char* made = chdir_result == 0 ? "." : last;
            if (set_new_dir_owner_mode(open_result[0], made, creation_mode, owner, group, mode, mode_bits) == 0)
                return true;
            // A directory that could not be made and is known not to be
            // there (a name too long, say) failed in its creation, not later.
            const int change_errno = errno;
            if (mkdir_errno == 0 ||
                (mkdir_errno != ENOENT && make_ancestor && change_errno != ENOTDIR && !known_missing(made))) {
                diag_error(0, change_errno,
                           keep_owner ? translate("cannot change permissions of %s")
                                      : translate("cannot change owner and permissions of %s"),
                           quote_name(dir));
                return false;
            }
        }
    }
    diag_error(0, mkdir_errno, translate("cannot create directory %s"), quote_name(dir));
    return false;
}

namespace {

// A name of only "." components, each followed by slashes or the end.
bool names_working_dir(const char* name)
{
    const char* p = name;
    // The loop test comes after the first round, so an empty name gives false, as do .. and ./a,
    // while .//. gives true.
    do {
        if (*p != '.')
            return false;
        p++;
        if (*p && *p != '/')
            return false;
        while (*p == '/')
            p++;
    } while (*p);
    return true;
}

}  // namespace

int open_target_operand(const char* name, struct stat* status)
{
    if (names_working_dir(name))
        return AT_FDCWD;
    int fd = open_safe_fd(name, O_PATH | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0 && errno == EACCES) {
        // Serves only to turn EACCES into ENOTDIR where that is the real obstacle; an error from
        // stat itself is overwritten. On other paths status stays unfilled.
        if (stat(name, status) != 0)
            errno = EACCES;
        else if (!S_ISDIR(status->st_mode))
            errno = ENOTDIR;
        else
            errno = EACCES;
    }
    return fd;
}

// AT_FDCWD is negative as well, so a test for less than zero would refuse the working directory.
bool target_fd_usable(int fd) { return fd != -1; }
