// The destination's status, and what an existing destination allows.
#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/file_times.h"
#include "fileutils/full_io.h"
#include "fileutils/hash_set.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"
#include "same_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_no_or_skip(overwrite_policy policy) { return policy == OVERWRITE_NO || policy == OVERWRITE_SKIP; }

step_outcome refuse_same_file(copy_job& job)
{
    // Under these policies both statuses may be untaken zeros, which would compare as one and the
    // same file.
    if (is_no_or_skip(job.co->overwrite_prompt))
        return step_outcome::go_on;
    switch (same_file_check(job.src_name, &job.src_status, job.dst_dirfd, job.dst_relname, &job.dst_status, job.co)) {
    case SAME_FILE_REFUSED:
        diag_error(0, 0, translate("%s and %s are the same file"), quoted0(job.src_name), quoted1(job.dst_name));
        return step_outcome::failed;
    case SAME_FILE_DONE:
        return step_outcome::succeeded;
    case SAME_FILE_DONE_FAILED:
        return step_outcome::failed;
    case SAME_FILE_ACCEPTED:
        break;
    }
    return step_outcome::go_on;
}

// Ends the copy successfully when the destination is at least as new as the source. Directories
// are exempt, so their entries get compared one by one.
step_outcome skip_if_not_newer(copy_job& job)
{
    const copy_options* co = job.co;
    if (!co->only_if_newer || S_ISDIR(job.src_mode) || !job.have_dst_status)
        return step_outcome::go_on;
    // If times are to be kept, the destination's file system may have stored them more coarsely. A
    // source time of 10.7 seconds kept as 10 would look newer on each run unless the source is
    // truncated as well. A move within one device keeps the full time and needs no allowance.
    int options = co->keep_times && !(co->moving && job.src_status.st_dev == job.dst_status.st_dev)
                      ? MTIME_CMP_TRUNCATE_SOURCE
                      : 0;
    // A negative result means the destination is older; equal times fall through to the skip.
    if (compare_mtime_at(job.dst_dirfd, job.dst_relname, &job.dst_status, &job.src_status, options) < 0)
        return step_outcome::go_on;
    // No rename took place; the flag reports the pair as settled through copy_path's rename_done.
    job.rename_done = true;
    // A skipped file still takes part in hard link tracking. If another name of the same source
    // inode was handled before, this destination is linked to that earlier one.
    const char* earlier = inode_map_remember(job.dst_name, job.src_status.st_ino, job.src_status.st_dev);
    if (earlier && !make_hard_link(nullptr, AT_FDCWD, earlier, job.dst_name, job.dst_dirfd, job.dst_relname, true,
                                   false, job.dereference))
        return step_outcome::failed;
    if (co->debug_output)
        printf(translate("skipped %s\n"), quoted(job.dst_name));
    return step_outcome::succeeded;
}

bool confirmed(copy_job& job)
{
    return confirm_overwrite(job.co, job.dst_name, job.dst_dirfd, job.dst_relname, &job.dst_status);
}

// Whether the overwrite policy leaves the destination in place.
bool keeps_destination(copy_job& job)
{
    const copy_options* co = job.co;
    overwrite_policy policy = co->overwrite_prompt;
    // With no policy set, a move asks just when someone is at the terminal and the destination is
    // write-protected for the effective user. The question stands last in each chain, so the user
    // is not asked when a cheaper test already decides.
    if (co->moving)
        return is_no_or_skip(policy) || (policy == OVERWRITE_ASK && !confirmed(job)) ||
               (policy == OVERWRITE_UNSET && co->stdin_is_tty && !S_ISLNK(job.dst_status.st_mode) &&
                !can_write_anything() && faccessat(job.dst_dirfd, job.dst_relname, W_OK, AT_EACCESS) != 0 &&
                !confirmed(job));
    // A plain copy never holds back a directory source here, since it merges into the existing one
    // and its entries are decided separately.
    return !S_ISDIR(job.src_mode) && (is_no_or_skip(policy) || (policy == OVERWRITE_ASK && !confirmed(job)));
}

step_outcome skip_unreplaced(copy_job& job)
{
    const copy_options* co = job.co;
    if (!keeps_destination(job))
        return step_outcome::go_on;
    if (co->moving)
        job.rename_done = true;
    // The OVERWRITE_NO case is reported without being asked for, while the others speak up just in
    // debug output.
    if (co->overwrite_prompt == OVERWRITE_NO)
        diag_error(0, 0, translate("not replacing %s"), quoted(job.dst_name));
    else if (co->debug_output)
        printf(translate("skipped %s\n"), quoted(job.dst_name));
    // Leaving the file in place counts as success under OVERWRITE_SKIP alone; a declined question
    // makes the copy fail.
    return co->overwrite_prompt == OVERWRITE_SKIP ? step_outcome::succeeded : step_outcome::failed;
}

step_outcome refuse_type_conflict(copy_job& job)
{
    // A move with backups renames the old destination out of the way, so the types need not match.
    if (job.co->moving && job.co->backup_type != disabled_backups)
        return step_outcome::go_on;
    bool src_is_dir = S_ISDIR(job.src_mode);
    bool dst_is_dir = S_ISDIR(job.dst_status.st_mode);
    if (src_is_dir && !dst_is_dir) {
        diag_error(0, 0, translate("cannot overwrite non-directory %s with directory %s"), quoted0(job.dst_name),
                   quoted1(job.src_name));
        return step_outcome::failed;
    }
    if (!src_is_dir && dst_is_dir) {
        diag_error(0, 0, translate("cannot overwrite directory %s with non-directory"), quoted(job.dst_name));
        return step_outcome::failed;
    }
    return step_outcome::go_on;
}

step_outcome refuse_overwriting_just_created(copy_job& job)
{
    // Stops two command-line sources with the same last name, such as a/f and b/f, from ending up
    // in one destination where the second would wipe out the first. Numbered backups give each
    // replaced file a name of its own, so nothing is lost and the case is allowed.
    if (job.command_line_arg && !S_ISDIR(job.dst_status.st_mode) && job.co->backup_type != numbered_backups &&
        seen_set_has(job.co->created_dests, job.dst_name, &job.dst_status)) {
        diag_error(0, 0, translate("will not overwrite just-created %s with %s"), quoted0(job.dst_name),
                   quoted1(job.src_name));
        return step_outcome::failed;
    }
    return step_outcome::go_on;
}

// The backup or removal must stay last: it takes the old destination away, so every reason to
// refuse or skip has to be tested before it. The same-file test precedes the question to the user,
// who is then not asked about a hopeless copy.
constexpr copy_step existing_destination_steps[] = {
    refuse_same_file,
    skip_if_not_newer,
    skip_unreplaced,
    refuse_type_conflict,
    refuse_overwriting_just_created,
    back_up_or_remove_destination,
};

}  // namespace

step_outcome take_destination_status(copy_job& job)
{
    const copy_options* co = job.co;
    if (job.dst_is_new || job.skip_overwrite_checks)
        return step_outcome::go_on;
    // Under regular_only a device or pipe is copied by its contents like a regular file.
    bool copied_as_regular =
        S_ISREG(job.src_mode) || (co->regular_only && !S_ISDIR(job.src_mode) && !S_ISLNK(job.src_mode));
    // A plain content copy writes through a symlink at the destination, so the target's status
    // counts. Where the name itself is moved, linked, backed up or unlinked, the link's own status
    // is needed.
    bool nofollow = !copied_as_regular || co->moving || co->symbolic_link || co->hard_link ||
                    co->backup_type != disabled_backups || co->unlink_before_open;
    // The status call is saved by assuming a new file. copy_regular_file later gets a pointer to
    // dst_is_new and can correct the guess.
    if (!nofollow && job.dst_missing == -1) {
        job.dst_is_new = true;
    } else if (fstatat(job.dst_dirfd, job.dst_relname, &job.dst_status, nofollow ? AT_SYMLINK_NOFOLLOW : 0) == 0) {
        job.have_dst_status = true;
        job.dst_status_follows = !nofollow;
    } else if (errno == ENOENT) {
        // A followed symlink with no target lands here too and counts as new.
        job.dst_is_new = true;
    } else if (errno == ELOOP && co->unlink_after_open_failure) {
        // Kept as existing: it is removed later.
        job.dst_status = {};
    } else {
        diag_error(0, errno, translate("cannot stat %s"), quoted(job.dst_name));
        return step_outcome::failed;
    }
    return step_outcome::go_on;
}

step_outcome check_existing_destination(copy_job& job)
{
    // A destination kept after ELOOP has no status to test, so it passes by.
    if (job.dst_is_new || !(job.have_dst_status || job.skip_overwrite_checks))
        return step_outcome::go_on;
    for (copy_step step : existing_destination_steps) {
        step_outcome outcome = step(job);
        if (outcome != step_outcome::go_on)
            return outcome;
    }
    return step_outcome::go_on;
}

// Writing through a symlink that this same run created would change a file the user never named as
// a destination.
step_outcome refuse_just_created_symlink(copy_job& job)
{
    const copy_options* co = job.co;
    // Moves and backups act on the link itself, so nothing is written through it.
    if (!job.command_line_arg || !co->created_dests || co->moving || co->backup_type != disabled_backups)
        return step_outcome::go_on;
    struct stat link_status;
    bool have = false;
    // A status taken by following describes the target and cannot show a link, hence the separate
    // call below.
    if (job.have_dst_status && !job.dst_status_follows) {
        link_status = job.dst_status;
        have = true;
    } else {
        have = fstatat(job.dst_dirfd, job.dst_relname, &link_status, AT_SYMLINK_NOFOLLOW) == 0;
    }
    if (have && S_ISLNK(link_status.st_mode) && seen_set_has(co->created_dests, job.dst_name, &link_status)) {
        diag_error(0, 0, translate("will not copy %s through just-created symlink %s"), quoted0(job.src_name),
                   quoted1(job.dst_name));
        return step_outcome::failed;
    }
    return step_outcome::go_on;
}
