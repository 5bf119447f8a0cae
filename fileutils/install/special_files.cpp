/*
 * Creates destinations that hold no copied file data: links back to the source, FIFOs, device
 * nodes, sockets and copied symbolic links. make_symbolic_link_to_source points the new name at
 * the source itself, while create_special_file branches on the source's file type and passes links
 * on to copy_symbolic_link. New names are created relative to dst_dirfd with dst_relname; dst_name
 * serves the messages and the working directory check. A failure that returns false has been
 * reported first.
 */
#include "special_files.h"

#include "fileutils/diag.h"
#include "fileutils/dir_listing.h"
#include "fileutils/file_names.h"
#include "fileutils/quote.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* q(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

// A relative link target only means the same thing in the working directory.
bool in_working_dir(const char* dst_name)
{
    // The parent is compared by device and inode, not by spelling, so "./x" passes. If either stat
    // fails, the answer is false and the relative link is refused.
    char* dir = parent_dir_or_die(dst_name);
    struct stat dir_status, dot_status;
    bool here = stat(".", &dot_status) == 0 && stat(dir, &dir_status) == 0 && dot_status.st_dev == dir_status.st_dev &&
                dot_status.st_ino == dir_status.st_ino;
    free(dir);
    return here;
}

bool copy_symbolic_link(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                        const struct stat* src_status, const copy_options* co, const struct stat* existing_dst)
{
    char* target = read_link_grow(src_name, src_status->st_size);
    if (!target) {
        diag_error(0, errno, translate("cannot read symbolic link %s"), q(src_name));
        return false;
    }
    // A positive result is an errno value. Zero (created) and -1 (existing name replaced) both
    // count as success.
    int error = symlink_force(target, dst_dirfd, dst_relname, co->unlink_after_open_failure, -1);
    if (error > 0) {
        bool same_link = false;
        // With only_if_newer, failing to create the link is forgiven when the destination is
        // already a link with the identical target text. The size from existing_dst guides the
        // read.
        if (co->only_if_newer && existing_dst && S_ISLNK(existing_dst->st_mode)) {
            char* existing = read_link_at_grow(dst_dirfd, dst_relname, existing_dst->st_size);
            same_link = existing && strcmp(existing, target) == 0;
            free(existing);
        }
        if (!same_link) {
            diag_error(0, error, translate("cannot create symbolic link %s"), q(dst_name));
            free(target);
            return false;
        }
    }
    free(target);
    // AT_SYMLINK_NOFOLLOW changes the owner of the link itself instead of the file it points to. A
    // failure that owner_change_failure_ok does not excuse is reported, but fails the copy only
    // under keep_required.
    if (co->keep_owner &&
        fchownat(dst_dirfd, dst_relname, src_status->st_uid, src_status->st_gid, AT_SYMLINK_NOFOLLOW) != 0 &&
        !owner_change_failure_ok(co)) {
        diag_error(0, errno, translate("failed to preserve ownership for %s"), dst_name);
        if (co->keep_required)
            return false;
    }
    return true;
}

}  // namespace

bool make_symbolic_link_to_source(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                                  const copy_options* co)
{
    if (src_name[0] != '/' && !in_working_dir(dst_name)) {
        diag_error(0, 0, translate("%s: can make relative symbolic links only in current directory"),
                   quote_slot_styled_colon(0, QS_SHELL_ESCAPE_ALWAYS, dst_name));
        return false;
    }
    int error = symlink_force(src_name, dst_dirfd, dst_relname, co->unlink_after_open_failure, -1);
    if (error > 0) {
        // Both quoted names are in use within one message, so they take separate slots, 0 and 1.
        diag_error(0, error, translate("cannot create symbolic link %s to %s"),
                   quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, dst_name),
                   quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, src_name));
        return false;
    }
    return true;
}

bool create_special_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                         const struct stat* src_status, mode_t mode, const copy_options* co,
                         const struct stat* existing_dst)
{
    mode_t type = src_status->st_mode & S_IFMT;
    if (S_ISFIFO(src_status->st_mode)) {
        // If mknodat cannot make the FIFO, mkfifoat gets a second try, and errno in the message is
        // then from that second call.
        if (mknodat(dst_dirfd, dst_relname, mode | S_IFIFO, 0) != 0 && mkfifoat(dst_dirfd, dst_relname, mode) != 0) {
            diag_error(0, errno, translate("cannot create fifo %s"), q(dst_name));
            return false;
        }
        return true;
    }
    if (S_ISBLK(src_status->st_mode) || S_ISCHR(src_status->st_mode) || S_ISSOCK(src_status->st_mode)) {
        // mode brings the permissions and type the S_IFMT bits: a character device with mode 0644
        // is made with S_IFCHR | 0644. st_rdev carries over the device number.
        if (mknodat(dst_dirfd, dst_relname, mode | type, src_status->st_rdev) != 0) {
            diag_error(0, errno, translate("cannot create special file %s"), q(dst_name));
            return false;
        }
        return true;
    }
    if (S_ISLNK(src_status->st_mode))
        return copy_symbolic_link(src_name, dst_name, dst_dirfd, dst_relname, src_status, co, existing_dst);
    diag_error(0, 0, translate("%s has unknown file type"), q(src_name));
    return false;
}
