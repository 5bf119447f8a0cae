/*
 * Decides whether an install can leave an existing destination as it is. copy_is_needed runs cheap
 * metadata tests first and answers true at the first difference or failed call, so an error leads
 * to a copy and not to a skip. contents_equal comes last and reads both files through two static
 * buffers, so two comparisons must not run at once.
 */
#include "fileutils/full_io.h"
#include "fileutils/safe_fd.h"
#include "install/install_program.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t compare_block = 4096;
char src_block[compare_block];
char dst_block[compare_block];

}  // namespace

bool contents_equal(int src_fd, int dst_fd)
{
    for (;;) {
        size_t n = read_all(src_fd, src_block, compare_block);
        // The end of the source settles the result without a look at what follows in the
        // destination; the caller has already required equal sizes.
        if (n == 0)
            return true;
        if (read_all(dst_fd, dst_block, n) != n || memcmp(src_block, dst_block, n) != 0)
            return false;
    }
}

bool copy_is_needed(const char* src_name, int dst_dirfd, const char* dst_relname)
{
    const install_settings& cfg = install_config;
    // Mode 04755 leaves 04000 here, so a special bit forces the copy.
    if (cfg.file_mode & ~(S_IFMT | S_IRWXU | S_IRWXG | S_IRWXO))
        return true;
    struct stat src, dst;
    if (lstat(src_name, &src) != 0 || fstatat(dst_dirfd, dst_relname, &dst, AT_SYMLINK_NOFOLLOW) != 0)
        return true;
    if (!S_ISREG(src.st_mode) || !S_ISREG(dst.st_mode))
        return true;
    const mode_t special = S_ISUID | S_ISGID | S_ISVTX;
    if ((src.st_mode & special) || (dst.st_mode & special))
        return true;
    if (src.st_size != dst.st_size)
        return true;
    if ((dst.st_mode & 07777) != cfg.file_mode)
        return true;
    // An id of -1 means none was asked for, and the process's real id is expected instead.
    uid_t owner = cfg.owner_id != static_cast<uid_t>(-1) ? cfg.owner_id : getuid();
    if (dst.st_uid != owner)
        return true;
    gid_t group = cfg.group_id != static_cast<gid_t>(-1) ? cfg.group_id : getgid();
    if (dst.st_gid != group)
        return true;
    int src_fd = open_safe_fd(src_name, O_RDONLY | O_CLOEXEC, 0);
    if (src_fd < 0)
        return true;
    int dst_fd = openat_safe_fd(dst_dirfd, dst_relname, O_RDONLY | O_CLOEXEC, 0);
    if (dst_fd < 0) {
        close(src_fd);
        return true;
    }
    bool equal = contents_equal(src_fd, dst_fd);
    close(src_fd);
    close(dst_fd);
    return !equal;
}
