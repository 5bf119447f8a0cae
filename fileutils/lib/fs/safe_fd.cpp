/*
 * Opens files and directories on descriptors above 2, and changes the mode or owner of objects
 * held open. The open functions pass their result through fd_above_stdio, which moves a descriptor
 * of 0, 1 or 2 to a higher number, so that later output to a standard stream cannot land in the
 * opened file. Duplication goes through fcntl_compat, which remembers in dupfd_cloexec_state how
 * the kernel answered. Clean-up paths save errno around close, so callers see the first error.
 */
#include "fileutils/safe_fd.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// 0 means not tried yet, 1 that F_DUPFD_CLOEXEC works, and -1 that the flag must be set in a
// second step.
int dupfd_cloexec_state = 0;

// Takes over fd: on failure it is closed, so the caller has nothing left to release.
int mark_cloexec(int fd)
{
    int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags | FD_CLOEXEC) < 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int dup_cloexec(int fd, int lowest)
{
    if (dupfd_cloexec_state >= 0) {
        int result = fcntl(fd, F_DUPFD_CLOEXEC, lowest);
        // EINVAL can mean an unknown command or a bad lower bound. Any other outcome shows that
        // the kernel knows the command.
        if (result >= 0 || errno != EINVAL) {
            dupfd_cloexec_state = 1;
            return result;
        }
        result = fcntl(fd, F_DUPFD, lowest);
        // If plain F_DUPFD fails as well, the arguments were at fault, so the state stays as it
        // was.
        if (result < 0)
            return result;
        dupfd_cloexec_state = -1;
        return mark_cloexec(result);
    }
    int result = fcntl(fd, F_DUPFD, lowest);
    return result < 0 ? result : mark_cloexec(result);
}

// Commands whose argument is a pointer.
bool takes_pointer(int command)
{
    switch (command) {
    case F_GETLK:
    case F_SETLK:
    case F_SETLKW:
    case F_OFD_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_GETOWN_EX:
    case F_SETOWN_EX:
        return true;
    default:
        return false;
    }
}

}  // namespace

int fcntl_compat(int fd, int command, ...)
{
    va_list args;
    va_start(args, command);
    int result;
    // An argument must be read with the type it was passed as, so the command decides between int
    // and pointer before va_arg is used.
    if (command == F_DUPFD_CLOEXEC) {
        int lowest = va_arg(args, int);
        result = dup_cloexec(fd, lowest);
    } else if (takes_pointer(command)) {
        void* pointer = va_arg(args, void*);
        result = fcntl(fd, command, pointer);
    } else {
        int value = va_arg(args, int);
        result = fcntl(fd, command, value);
    }
    va_end(args);
    return result;
}

int dup_above_stdio(int fd) { return fcntl_compat(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1); }

int fd_above_stdio(int fd)
{
    // A failed open, -1, passes through here with its errno untouched.
    if (fd < STDIN_FILENO || fd > STDERR_FILENO)
        return fd;
    int copy = dup_above_stdio(fd);
    int saved = errno;
    // The low descriptor is closed whether or not the copy worked, so the caller owns just the
    // returned one. If open gave 1, the result is 3 or the next free number above it.
    close(fd);
    errno = saved;
    return copy;
}

int open_safe_fd(const char* name, int flags, mode_t mode)
{
    return fd_above_stdio(open(name, flags, (flags & O_CREAT) ? mode : 0));
}

int openat_safe_fd(int dirfd, const char* name, int flags, mode_t mode)
{
    return fd_above_stdio(openat(dirfd, name, flags, (flags & O_CREAT) ? mode : 0));
}

// On success the stream owns the descriptor stored in fd_out: closedir closes it, and the caller
// must not close it separately.
DIR* open_dir_at(int dirfd, const char* name, int extra_flags, int* fd_out)
{
    int fd = openat_safe_fd(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | extra_flags, 0);
    if (fd < 0)
        return nullptr;
    DIR* stream = fdopendir(fd);
    if (!stream) {
        int saved = errno;
        close(fd);
        errno = saved;
        return nullptr;
    }
    *fd_out = fd;
    return stream;
}

DIR* opendir_safe_fd(const char* name)
{
    DIR* stream = opendir(name);
    if (!stream)
        return nullptr;
    int fd = dirfd(stream);
    if (fd < STDIN_FILENO || fd > STDERR_FILENO)
        return stream;
    int saved = 0;
    DIR* copy_stream = nullptr;
    // A stream cannot change its descriptor, so a second stream is built on a high copy and the
    // first one is closed.
    int copy = fcntl_compat(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (copy < 0) {
        saved = errno;
    } else {
        copy_stream = fdopendir(copy);
        if (!copy_stream) {
            saved = errno;
            close(copy);
        }
    }
    closedir(stream);
    errno = saved;
    return copy_stream;
}

// Older C library headers lack the number; it is the same on these
// architectures.
#if !defined(SYS_fchmodat2) &&                                                                                         \
    (defined(__x86_64__) || defined(__aarch64__) || defined(__i386__) || defined(__arm__) || defined(__riscv))
#define SYS_fchmodat2 452
#endif

int chmod_at_nofollow(int dirfd, const char* name, mode_t mode)
{
#ifdef SYS_fchmodat2
    if (syscall(SYS_fchmodat2, dirfd, name, mode, AT_SYMLINK_NOFOLLOW) == 0)
        return 0;
    // ENOSYS means that the kernel lacks the call, and the C library's fchmodat takes over. Other
    // errors are final.
    if (errno != ENOSYS)
        return -1;
#endif
    return fchmodat(dirfd, name, mode, AT_SYMLINK_NOFOLLOW);
}

int fd_chmod(int fd, mode_t mode)
{
#ifdef SYS_fchmodat2
    if (syscall(SYS_fchmodat2, fd, "", mode, AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
        return -1;
#endif
    if (fchmod(fd, mode) == 0)
        return 0;
    // fchmod gives EBADF for an O_PATH descriptor as well as for an invalid number. The fstat
    // below still works on the former and fails on the latter.
    if (errno != EBADF)
        return -1;
    // A path-only descriptor: change the object it names through /proc.
    char proc_name[32];
    // The longest result has 14 characters of path, 11 of number and the terminator, 26 in all, so
    // 32 is enough.
    snprintf(proc_name, sizeof proc_name, "/proc/self/fd/%d", fd);
    struct stat status;
    if (fstat(fd, &status) != 0)
        return -1;
    if (S_ISLNK(status.st_mode)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return chmod(proc_name, mode);
}

// AT_EMPTY_PATH makes the call act on fd itself, which also works for an O_PATH descriptor, where
// fchown would fail.
int fd_chown(int fd, uid_t owner, gid_t group) { return fchownat(fd, "", owner, group, AT_EMPTY_PATH); }

int chmod_by_name_or_fd(const char* name, int fd, mode_t mode)
{
    return fd == -1 ? chmod(name, mode) : fd_chmod(fd, mode);
}
