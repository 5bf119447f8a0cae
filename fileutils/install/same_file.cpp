/*
 * Decides from statuses and options whether a copy onto an existing destination would harm its own
 * source. Checks run in order, and the first that settles the matter returns. src_link and
 * dst_link describe the names themselves: the given statuses under FOLLOW_NEVER, otherwise fresh
 * lstat results. What no check lets through is refused.
 */
#include "same_file.h"

#include "fileutils/canonical_path.h"
#include "fileutils/file_names.h"
#include "install/copy_options.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>

namespace {

bool same_inode(const struct stat* a, const struct stat* b) { return a->st_dev == b->st_dev && a->st_ino == b->st_ino; }

}  // namespace

same_file_verdict same_file_check(const char* src_name, const struct stat* src_status, int dst_dirfd,
                                  const char* dst_relname, const struct stat* dst_status, const copy_options* co)
{
    bool same = same_inode(src_status, dst_status);
    const struct stat* src_link = src_status;
    const struct stat* dst_link = dst_status;
    struct stat src_lstat, dst_lstat;

    if (same && co->hard_link)
        return SAME_FILE_DONE;
    if (co->follow_links == FOLLOW_NEVER) {
        if (S_ISLNK(src_status->st_mode) && S_ISLNK(dst_status->st_mode)) {
            bool entries_differ = !same_file_name_at(AT_FDCWD, src_name, dst_dirfd, dst_relname);
            // Links under different names are separate entries, even if hard-linked, so replacing
            // one leaves the other.
            if (entries_differ || co->backup_type != disabled_backups)
                return SAME_FILE_ACCEPTED;
            if (same)
                return co->moving ? SAME_FILE_DONE_FAILED : SAME_FILE_DONE;
        }
    } else {
        if (!same)
            return SAME_FILE_ACCEPTED;
        if (lstat(src_name, &src_lstat) != 0 || fstatat(dst_dirfd, dst_relname, &dst_lstat, AT_SYMLINK_NOFOLLOW) != 0)
            return SAME_FILE_ACCEPTED;
        src_link = &src_lstat;
        dst_link = &dst_lstat;
        // The destination link is to be removed first, which leaves the file behind both links
        // alone.
        if (S_ISLNK(src_link->st_mode) && S_ISLNK(dst_link->st_mode) && co->unlink_before_open)
            return SAME_FILE_ACCEPTED;
    }

    bool link_level_same = same_inode(src_link, dst_link);
    if (co->backup_type != disabled_backups) {
        if (!link_level_same) {
            // Both names lead to one file here and the source is the link: a backup that moves the
            // file away would leave the link dangling.
            if (!co->moving && co->follow_links != FOLLOW_NEVER && S_ISLNK(src_link->st_mode) &&
                !S_ISLNK(dst_link->st_mode))
                return SAME_FILE_REFUSED;
            return SAME_FILE_ACCEPTED;
        }
        return same_file_name_at(AT_FDCWD, src_name, dst_dirfd, dst_relname) ? SAME_FILE_REFUSED : SAME_FILE_ACCEPTED;
    }
    if (!S_ISLNK(src_link->st_mode) && !S_ISLNK(dst_link->st_mode)) {
        if (!link_level_same)
            return SAME_FILE_ACCEPTED;
        if (co->hard_link)
            return SAME_FILE_DONE;
    }
    // Moving a link onto one of several names of its target loses nothing if the link resolves to
    // another of those names.
    if (co->moving && S_ISLNK(src_link->st_mode) && dst_link->st_nlink >= 2) {
        char* canonical = canonical_path(src_name);
        if (canonical) {
            bool differ = !same_file_name_at(AT_FDCWD, canonical, dst_dirfd, dst_relname);
            free(canonical);
            if (differ)
                return SAME_FILE_ACCEPTED;
        }
    }
    if (co->symbolic_link && S_ISLNK(dst_link->st_mode))
        return SAME_FILE_ACCEPTED;
    if (co->follow_links == FOLLOW_NEVER) {
        struct stat src_target, dst_target;
        if (stat(src_name, &src_target) != 0 || fstatat(dst_dirfd, dst_relname, &dst_target, 0) != 0)
            return SAME_FILE_ACCEPTED;
        if (!same_inode(&src_target, &dst_target))
            return SAME_FILE_ACCEPTED;
        if (co->hard_link)
            return S_ISLNK(dst_link->st_mode) ? SAME_FILE_ACCEPTED : SAME_FILE_DONE;
    }
    // Left over, for example, is a plain f copied onto a link to f with links followed and no
    // backup: truncating through the link would empty f before it is read.
    return SAME_FILE_REFUSED;
}
