// Move mode: the rename tried first, and what its outcome leaves to do.
#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/dir_listing.h"
#include "fileutils/hash_set.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Picks the errors that concern the destination, for which refuse_failed_rename names only that
// file. For others, such as EACCES, the message names both.
bool is_overwrite_error(int error)
{
    switch (error) {
    case EDQUOT:
    case EEXIST:
    case EISDIR:
    case EMLINK:
    case ENOSPC:
    case ETXTBSY:
    case ENOTEMPTY:
        return true;
    default:
        return false;
    }
}

step_outcome report_rename(copy_job& job)
{
    const copy_options* co = job.co;
    if (co->verbose_output) {
        printf("%s", translate("renamed "));
        report_copy_verbose(job.src_name, job.dst_name, job.backup_full);
    }
    job.rename_done = true;
    // The record lets later sources be checked against what this run has already put in place, so
    // the last one needs no entry. The status is read afresh because the name now refers to the
    // moved file; if that fails, the entry is skipped and the move still counts as done.
    if (job.command_line_arg && !co->is_last_file) {
        struct stat moved_status;
        if (fstatat(job.dst_dirfd, job.dst_relname, &moved_status, AT_SYMLINK_NOFOLLOW) == 0)
            seen_set_add(co->created_dests, job.dst_name, &moved_status);
    }
    return step_outcome::succeeded;
}

step_outcome refuse_failed_rename(copy_job& job)
{
    int error = job.rename_errno;
    if (is_overwrite_error(error))
        diag_error(0, error, translate("cannot overwrite %s"), quoted(job.dst_name));
    else
        diag_error(0, error, translate("cannot move %s to %s"), quoted0(job.src_name), quoted1(job.dst_name));
    // The source did not reach its destination, so its inode must not stay in the map, where
    // another hard link to it could be tied to a file that was never made.
    inode_map_forget(job.src_status.st_ino, job.src_status.st_dev);
    return step_outcome::failed;
}

// Across devices the pair is copied instead, onto a removed destination.
step_outcome prepare_copy_across_devices(copy_job& job)
{
    // A directory needs AT_REMOVEDIR and goes only if it is empty. A destination that doesn't
    // exist is fine, so ENOENT is passed over.
    if (unlinkat(job.dst_dirfd, job.dst_relname, S_ISDIR(job.src_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) {
        diag_error(0, errno, translate("inter-device move failed: %s to %s; unable to remove target"),
                   quoted0(job.src_name), quoted1(job.dst_name));
        inode_map_forget(job.src_status.st_ino, job.src_status.st_dev);
        return step_outcome::failed;
    }
    job.dst_is_new = true;
    // Directories are not announced as copied at this point.
    if (!S_ISDIR(job.src_mode) && job.co->verbose_output) {
        printf("%s", translate("copied "));
        report_copy_verbose(job.src_name, job.dst_name, job.backup_full);
    }
    return step_outcome::go_on;
}

}  // namespace

// Tries the rename without replacing anything and only notes the outcome in rename_errno, where 0
// means done. It returns go_on even after a failure; finish_move acts on the value later. A
// rename_result of 0 or more is an outcome already known, so no second attempt is made.
step_outcome rename_first(copy_job& job)
{
    const copy_options* co = job.co;
    if (!co->moving)
        return step_outcome::go_on;
    if (co->rename_result >= 0) {
        job.rename_errno = co->rename_result;
    } else {
        job.rename_errno =
            rename_at_flags(AT_FDCWD, job.src_name, job.dst_dirfd, job.dst_relname, RENAME_FLAG_NOREPLACE) == 0 ? 0
                                                                                                                : errno;
    }
    if (job.rename_errno == 0)
        job.dst_is_new = true;
    return step_outcome::go_on;
}

// Turns the noted outcome into a result. Only EXDEV, with copying allowed, lets the job go on as a
// copy; the other outcomes end it here.
step_outcome finish_move(copy_job& job)
{
    const copy_options* co = job.co;
    if (!co->moving)
        return step_outcome::go_on;
    // The first attempt refused to replace an existing destination. Now a plain rename may do so,
    // and its outcome takes the place of EEXIST.
    if (job.rename_errno == EEXIST)
        job.rename_errno = renameat(AT_FDCWD, job.src_name, job.dst_dirfd, job.dst_relname) == 0 ? 0 : errno;
    if (job.rename_errno == 0)
        return report_rename(job);
    // rename gives EINVAL when a directory would move below itself, such as "a" to "a/b". The step
    // counts as succeeded, and the caller learns of the problem through copied_into_self.
    if (job.rename_errno == EINVAL) {
        diag_error(0, 0, translate("cannot move %s to a subdirectory of itself, %s"), quoted0(job.walk->top_src_name),
                   quoted1(job.walk->top_dst_name));
        job.copied_into_self = true;
        return step_outcome::succeeded;
    }
    if (job.rename_errno != EXDEV || co->no_copy_fallback)
        return refuse_failed_rename(job);
    return prepare_copy_across_devices(job);
}
