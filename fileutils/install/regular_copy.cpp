#include "install/regular_copy.h"

#include "fileutils/diag.h"
#include "fileutils/full_io.h"
#include "fileutils/permissions.h"
#include "fileutils/file_times.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/translate.h"
#include "install/copy_attributes.h"
#include "install/copy_engine.h"
#include "install/copy_options.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr size_t io_buffer_floor = 131072;

enum scan_type { SCAN_PLAIN, SCAN_ZEROS, SCAN_SEEK };

const char *quoted(const char *name)
{
    return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name);
}

size_t block_size_of(const struct stat *status)
{
    size_t block = status->st_blksize > 0 ? status->st_blksize : io_buffer_floor;
    size_t size = (io_buffer_floor + block - 1) / block * block;
    if (S_ISREG(status->st_mode) && (size & (size - 1)) != 0) {
        size_t power = 1;
        while (power < size)
            power <<= 1;
        size = power;
    }
    return size;
}

const char *offload_text(copy_debug_value v)
{
    switch (v) {
    case DEBUG_NO:
        return "no";
    case DEBUG_YES:
        return "yes";
    case DEBUG_AVOIDED:
        return "avoided";
    case DEBUG_UNSUPPORTED:
        return "unsupported";
    default:
        return "unknown";
    }
}

const char *sparse_text(copy_debug_value v)
{
    switch (v) {
    case DEBUG_NO:
        return "no";
    case DEBUG_YES:
        return "zeros";
    case DEBUG_SEEK_HOLE:
        return "SEEK_HOLE";
    case DEBUG_SEEK_HOLE_ZEROS:
        return "SEEK_HOLE + zeros";
    default:
        return "unknown";
    }
}

bool extend_to(int fd, off_t size, const char *dst_name)
{
    if (ftruncate(fd, size) != 0) {
        diag_error(0, errno, translate("failed to extend %s"), quoted(dst_name));
        return false;
    }
    return true;
}

// Copies the data extents that data/hole seeking reports.
bool copy_extents(int src_fd, int dst_fd, char **buffer, size_t buffer_size, size_t hole_size,
                  off_t first_data, const struct stat *src_status, sparse_policy sparse,
                  bool allow_range_copy, const char *src_name, const char *dst_name)
{
    off_t data = first_data;
    off_t src_size = src_status->st_size;
    off_t last_start = 0, last_length = 0, dst_pos = 0;
    bool ends_in_hole = true;
    copy_debug.sparse_detection = DEBUG_SEEK_HOLE;
    while (data >= 0) {
        off_t end = lseek(src_fd, data, SEEK_HOLE);
        if (end < 0) {
            if (errno != ENXIO) {
                diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
                return false;
            }
            end = src_size;
            if (end <= data) {
                end = lseek(src_fd, 0, SEEK_END);
                if (end < 0) {
                    diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
                    return false;
                }
                if (data >= end)
                    break;
            }
        }
        if (end > src_size)
            src_size = end;
        if (lseek(src_fd, data, SEEK_SET) < 0) {
            diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
            return false;
        }
        ends_in_hole = false;
        off_t gap = data - last_start - last_length;
        if (gap) {
            if (sparse == SPARSE_NEVER) {
                if (!write_zero_run(dst_fd, gap)) {
                    diag_error(0, errno, translate("%s: write failed"),
                               quote_slot_styled_colon(0, QS_SHELL_ESCAPE_ALWAYS, dst_name));
                    return false;
                }
            } else {
                if (!make_hole(dst_fd, dst_name, sparse == SPARSE_ALWAYS, gap))
                    return false;
                ends_in_hole = true;
            }
        }
        last_start = data;
        last_length = end - data;
        off_t n_read;
        bool read_hole;
        if (!copy_sparse_data(src_fd, dst_fd, buffer, buffer_size,
                              sparse == SPARSE_ALWAYS ? hole_size : 0, true, allow_range_copy,
                              src_name, dst_name, last_length, &n_read, &read_hole))
            return false;
        dst_pos = data + n_read;
        if (n_read)
            ends_in_hole = read_hole;
        if (n_read < last_length) {
            src_size = dst_pos;
            break;
        }
        data = lseek(src_fd, dst_pos, SEEK_DATA);
        if (data < 0 && errno != ENXIO) {
            diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
            return false;
        }
    }
    if (dst_pos < src_size || ends_in_hole) {
        bool ok = sparse == SPARSE_NEVER ? write_zero_run(dst_fd, src_size - dst_pos)
                                         : ftruncate(dst_fd, src_size) == 0;
        if (!ok) {
            diag_error(0, errno, translate("failed to extend %s"), quoted(dst_name));
            return false;
        }
    }
    if (sparse == SPARSE_ALWAYS && dst_pos < src_size
        && fallocate(dst_fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, dst_pos,
                     src_size - dst_pos) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        diag_error(0, errno, translate("error deallocating %s"), quoted(dst_name));
        return false;
    }
    return true;
}

bool close_checked(int fd, const char *name)
{
    if (close(fd) != 0) {
        diag_error(0, errno, translate("failed to close %s"), quoted(name));
        return false;
    }
    return true;
}

} // namespace

bool copy_regular_file(const char *src_name, const char *dst_name, int dst_dirfd,
                       const char *dst_relname, const copy_options *co, mode_t dst_mode,
                       mode_t omitted_bits, bool *new_dst, const struct stat *src_status)
{
    copy_debug.offload = DEBUG_UNKNOWN;
    copy_debug.sparse_detection = DEBUG_UNKNOWN;
    copy_debug.reflink = co->reflink_mode == REFLINK_NEVER ? DEBUG_NO : DEBUG_UNKNOWN;

    int src_fd = open_safe_fd(src_name,
                              O_RDONLY | O_CLOEXEC
                                  | (co->follow_links == FOLLOW_NEVER ? O_NOFOLLOW : 0),
                              0);
    if (src_fd < 0) {
        diag_error(0, errno, translate("cannot open %s for reading"), quoted(src_name));
        return false;
    }
    bool ok = true;
    int dst_fd = -1;
    char *buffer = nullptr;
    struct stat src_open;
    struct stat dst_status;
    mode_t src_mode = src_status->st_mode;
    mode_t extra_permissions = 0;
    bool data_copy_required = co->copy_data;
    if (fstat(src_fd, &src_open) != 0) {
        diag_error(0, errno, translate("cannot fstat %s"), quoted(src_name));
        ok = false;
        goto close_src;
    }
    if (src_open.st_dev != src_status->st_dev || src_open.st_ino != src_status->st_ino) {
        diag_error(0, 0, translate("skipping file %s, as it was replaced while being copied"),
                   quoted(src_name));
        ok = false;
        goto close_src;
    }

    if (!*new_dst) {
        dst_fd = openat_safe_fd(dst_dirfd, dst_relname,
                                O_WRONLY | O_CLOEXEC | (co->copy_data ? O_TRUNC : 0), 0);
        if (dst_fd >= 0 && (co->keep_context || co->context_label_handle)) {
            if (!apply_file_context(dst_name, false, co) && co->keep_context_required) {
                ok = false;
                goto close_both;
            }
        }
        if (dst_fd < 0) {
            if (errno != ENOENT && co->unlink_after_open_failure) {
                if (unlinkat(dst_dirfd, dst_relname, 0) == 0) {
                    if (co->verbose_output)
                        printf(translate("removed %s\n"), quoted(dst_name));
                } else if (errno != ENOENT) {
                    diag_error(0, errno, translate("cannot remove %s"), quoted(dst_name));
                    ok = false;
                    goto close_src;
                }
                *new_dst = true;
            } else if (errno == ENOENT) {
                *new_dst = true;
            }
        }
    }
    if (*new_dst) {
        if ((co->keep_context || co->context_label_handle)
            && !prepare_process_context(src_name, dst_name, dst_mode, true, co)) {
            ok = false;
            goto close_src;
        }
        if (co->keep_xattrs && !co->owner_override_allowed)
            extra_permissions = S_IWUSR & ~dst_mode;
        mode_t open_mode = (dst_mode & ~omitted_bits) | extra_permissions;
        dst_fd = openat_safe_fd(dst_dirfd, dst_relname, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                open_mode);
        if (dst_fd < 0 && errno == EEXIST && !co->moving) {
            char one;
            if (readlinkat(dst_dirfd, dst_relname, &one, 1) >= 0) {
                if (co->write_through_dangling) {
                    dst_fd = openat_safe_fd(dst_dirfd, dst_relname, O_WRONLY | O_CREAT | O_CLOEXEC,
                                            open_mode);
                } else {
                    diag_error(0, 0, translate("not writing through dangling symlink %s"),
                               quoted(dst_name));
                    ok = false;
                    goto close_src;
                }
            } else {
                errno = EEXIST;
            }
        }
        if (dst_fd < 0 && errno == EISDIR) {
            size_t length = strlen(dst_name);
            if (length > 0 && dst_name[length - 1] == '/')
                errno = ENOTDIR;
        }
    }
    if (dst_fd < 0) {
        diag_error(0, errno, translate("cannot create regular file %s"), quoted(dst_name));
        ok = false;
        goto close_src;
    }

    if (data_copy_required && co->reflink_mode != REFLINK_NEVER) {
        if (ioctl(dst_fd, FICLONE, src_fd) == 0) {
            copy_debug.reflink = DEBUG_YES;
            data_copy_required = false;
        } else {
            int error = errno;
            bool hard = error == EIO || error == ENOMEM || error == ENOSPC || error == EDQUOT;
            if (hard || co->reflink_mode == REFLINK_ALWAYS) {
                diag_error(0, error, translate("failed to clone %s from %s"),
                           quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, dst_name),
                           quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, src_name));
                if (co->reflink_mode == REFLINK_ALWAYS && *new_dst) {
                    struct stat now;
                    bool empty = fstat(dst_fd, &now) == 0 && now.st_size == 0;
                    if ((!hard || empty) && unlinkat(dst_dirfd, dst_relname, 0) != 0
                        && errno != ENOENT)
                        diag_error(0, errno, translate("cannot remove %s"), quoted(dst_name));
                }
                ok = false;
                goto close_both;
            }
            copy_debug.reflink = DEBUG_UNSUPPORTED;
        }
    }

    if (data_copy_required || co->keep_owner || extra_permissions) {
        if (fstat(dst_fd, &dst_status) != 0) {
            diag_error(0, errno, translate("cannot fstat %s"), quoted(dst_name));
            ok = false;
            goto close_both;
        }
        if (extra_permissions && (dst_status.st_mode & extra_permissions) != extra_permissions
            && fchmod(dst_fd, (dst_status.st_mode & 07777) | extra_permissions) != 0)
            extra_permissions = 0;
    } else {
        memset(&dst_status, 0, sizeof dst_status);
    }

    if (data_copy_required) {
        size_t buffer_size = block_size_of(&dst_status);
        size_t hole_size = dst_status.st_blksize > 0 ? dst_status.st_blksize : 512;
        scan_type scan = SCAN_PLAIN;
        off_t first_data = -1;
        if (S_ISREG(src_open.st_mode) && src_open.st_blocks < src_open.st_size / 512) {
            first_data = lseek(src_fd, 0, SEEK_DATA);
            if (first_data >= 0 || errno == ENXIO) {
                scan = SCAN_SEEK;
            } else if (errno == EINVAL || errno == EOPNOTSUPP) {
                scan = SCAN_ZEROS;
            } else {
                diag_error(0, errno, translate("cannot lseek %s"), quoted(src_name));
                ok = false;
                goto close_both;
            }
        }
        bool make_holes = S_ISREG(dst_status.st_mode)
            && (co->sparse_mode == SPARSE_ALWAYS
                || (co->sparse_mode == SPARSE_AUTO && scan != SCAN_PLAIN));
        advise_fd(src_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        if (!make_holes) {
            size_t src_block = block_size_of(&src_open);
            size_t lcm = io_block_lcm(src_block, buffer_size, PTRDIFF_MAX);
            if (S_ISREG(src_open.st_mode) && static_cast<uintmax_t>(src_open.st_size) < buffer_size)
                buffer_size = src_open.st_size + 1;
            size_t rounded;
            if (__builtin_add_overflow(buffer_size, lcm - 1, &rounded)
                || (rounded -= rounded % lcm) == 0)
                buffer_size = lcm;
            else
                buffer_size = rounded;
        }
        bool allow_range_copy = co->reflink_mode != REFLINK_NEVER;
        if (scan == SCAN_SEEK) {
            ok = copy_extents(src_fd, dst_fd, &buffer, buffer_size, hole_size, first_data,
                              &src_open, make_holes ? co->sparse_mode : SPARSE_NEVER,
                              allow_range_copy, src_name, dst_name);
        } else {
            off_t n_read;
            bool ends_in_hole;
            ok = copy_sparse_data(src_fd, dst_fd, &buffer, buffer_size,
                                  make_holes ? hole_size : 0, co->sparse_mode == SPARSE_ALWAYS,
                                  allow_range_copy, src_name, dst_name, UINTMAX_MAX, &n_read,
                                  &ends_in_hole);
            if (ok && ends_in_hole)
                ok = extend_to(dst_fd, n_read, dst_name);
        }
        if (!ok)
            goto close_both;
    }

    if (co->keep_times) {
        struct timespec times[2] = {src_open.st_atim, src_open.st_mtim};
        if (set_fd_times(dst_fd, times) != 0) {
            diag_error(0, errno, translate("preserving times for %s"), quoted(dst_name));
            if (co->keep_required) {
                ok = false;
                goto close_both;
            }
        }
    }
    if (co->keep_owner
        && (src_open.st_uid != dst_status.st_uid || src_open.st_gid != dst_status.st_gid)) {
        int owner = apply_dest_owner(co, dst_name, dst_dirfd, dst_relname, dst_fd, &src_open,
                                     *new_dst, &dst_status);
        if (owner == -1) {
            ok = false;
            goto close_both;
        }
        if (owner == 0)
            src_mode &= ~(S_ISUID | S_ISGID | S_ISVTX);
    }
    if (co->keep_xattrs && !copy_extended_attributes(src_name, src_fd, dst_name, dst_fd, co)
        && co->keep_xattrs_required) {
        ok = false;
        goto close_both;
    }
    if (co->keep_mode || co->moving) {
        if (copy_mode_and_acl(src_name, src_fd, dst_name, dst_fd, src_mode) != 0
            && co->keep_required)
            ok = false;
    } else if (co->force_mode) {
        if (set_mode_and_acl(dst_name, dst_fd, co->create_mode) != 0)
            ok = false;
    } else if (co->mode_not_kept_explicitly && *new_dst) {
        if (set_mode_and_acl(dst_name, dst_fd, 0666 & ~current_umask()) != 0)
            ok = false;
    } else if ((omitted_bits & ~current_umask()) || extra_permissions) {
        if (fchmod(dst_fd, dst_mode & ~current_umask()) != 0) {
            diag_error(0, errno, translate("preserving permissions for %s"), quoted(dst_name));
            if (co->keep_required)
                ok = false;
        }
    }

close_both:
    if (!close_checked(dst_fd, dst_name))
        ok = false;
close_src:
    if (!close_checked(src_fd, src_name))
        ok = false;
    if (co->debug_output && !co->hard_link && !co->symbolic_link && co->copy_data
        && !(src_fd < 0))
        printf(translate("copy offload: %s, reflink: %s, sparse detection: %s\n"),
               offload_text(copy_debug.offload), offload_text(copy_debug.reflink),
               sparse_text(copy_debug.sparse_detection));
    free(buffer);
    return ok;
}
