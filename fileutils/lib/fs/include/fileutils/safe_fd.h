// Opening files and directories so that descriptors 0-2 are never handed
// out, duplicating close-on-exec, and mode and owner changes that also
// work on descriptors opened only for their path.
#pragma once
#include <dirent.h>
#include <sys/types.h>

int fd_above_stdio(int fd);
int dup_above_stdio(int fd);
int open_safe_fd(const char* name, int flags, mode_t mode);
int openat_safe_fd(int dirfd, const char* name, int flags, mode_t mode);
// Read-only directory stream relative to dirfd; *fd_out gets its descriptor.
DIR* open_dir_at(int dirfd, const char* name, int extra_flags, int* fd_out);
DIR* opendir_safe_fd(const char* name);
// F_DUPFD_CLOEXEC with a fall-back for kernels without it; other commands
// pass through (argument taken as an integer or a pointer as required).
int fcntl_compat(int fd, int command, ...);

// Mode and owner changes by descriptor, also for path-only descriptors
// (which the C library's fchmod and fchown refuse).
int fd_chmod(int fd, mode_t mode);
// The mode of dirfd/name itself: a symbolic link there fails with EOPNOTSUPP.
int chmod_at_nofollow(int dirfd, const char* name, mode_t mode);
int fd_chown(int fd, uid_t owner, gid_t group);
// The mode change by descriptor when fd is not -1, else by name.
int chmod_by_name_or_fd(const char* name, int fd, mode_t mode);
