/*
 * Runs one source and destination pair through a fixed table of steps. copy_path checks the
 * options, builds the job and the walk record shared by nested copies, and hands the job to
 * copy_recursive. Each step reads what earlier steps stored in the job and either lets the next
 * one run or ends the copy with an outcome, which copy_recursive turns into clean-up and a result.
 */
#include "install/copy_engine.h"

#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/hash_set.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

step_outcome take_source_status(copy_job& job)
{
    const copy_options* co = job.co;
    // The rename found the destination in place and the policy keeps it, so neither file needs a
    // status. src_mode then stays 0, which counts as no directory, and skip_unreplaced ends the
    // copy.
    job.skip_overwrite_checks =
        job.rename_errno == EEXIST && (co->overwrite_prompt == OVERWRITE_NO || co->overwrite_prompt == OVERWRITE_SKIP);
    int stat_flags = co->follow_links == FOLLOW_NEVER ? AT_SYMLINK_NOFOLLOW : 0;
    if (job.rename_errno == 0) {
        // The source is where the destination was; the last file needs no status.
        if (!co->is_last_file && fstatat(job.dst_dirfd, job.dst_relname, &job.src_status, stat_flags) != 0) {
            diag_error(0, errno, translate("cannot stat %s"), quoted(job.dst_name));
            return step_outcome::failed;
        }
    } else if (!job.skip_overwrite_checks && fstatat(AT_FDCWD, job.src_name, &job.src_status, stat_flags) != 0) {
        diag_error(0, errno, translate("cannot stat %s"), quoted(job.src_name));
        return step_outcome::failed;
    }
    job.src_mode = job.src_status.st_mode;
    if (job.command_line_arg)
        job.walk->top_status = job.src_status;
    return step_outcome::go_on;
}

step_outcome refuse_unrecursed_directory(copy_job& job)
{
    if (!S_ISDIR(job.src_mode) || job.co->recurse)
        return step_outcome::go_on;
    if (job.co->installing)
        diag_error(0, 0, translate("omitting directory %s"), quoted(job.src_name));
    else
        diag_error(0, 0, translate("-r not specified; omitting directory %s"), quoted(job.src_name));
    return step_outcome::failed;
}

step_outcome skip_repeated_source(copy_job& job)
{
    const copy_options* co = job.co;
    if (!job.command_line_arg || !co->seen_sources)
        return step_outcome::go_on;
    // With backups on, a repeated source is allowed, since the first copy is set aside and not
    // lost. Repeated directories pass as well.
    if (!S_ISDIR(job.src_mode) && co->backup_type == disabled_backups &&
        seen_set_has(co->seen_sources, job.src_name, &job.src_status)) {
        diag_error(0, 0, translate("warning: source file %s specified more than once"), quoted(job.src_name));
        return step_outcome::succeeded;
    }
    seen_set_add(co->seen_sources, job.src_name, &job.src_status);
    return step_outcome::go_on;
}

step_outcome decide_following(copy_job& job)
{
    // A link met during recursion is not a command-line argument, so FOLLOW_ARGS_ONLY leaves it
    // unfollowed.
    job.dereference =
        job.co->follow_links == FOLLOW_ALWAYS || (job.co->follow_links == FOLLOW_ARGS_ONLY && job.command_line_arg);
    return step_outcome::go_on;
}

step_outcome report_copy_line(copy_job& job)
{
    // This runs after the destination checks, so a skipped file prints no line and backup_full is
    // already known.
    if (job.co->verbose_output && !job.co->moving && !S_ISDIR(job.src_mode))
        report_copy_verbose(job.src_name, job.dst_name, job.backup_full);
    return step_outcome::go_on;
}

// The order matters: the destination checks need src_mode, creation needs dst_is_new, and the
// attribute step needs the mode bits that creation left out.
constexpr copy_step copy_steps[] = {
    rename_first,
    take_source_status,
    refuse_unrecursed_directory,
    skip_repeated_source,
    decide_following,
    take_destination_status,
    check_existing_destination,
    refuse_just_created_symlink,
    report_copy_line,
    link_to_earlier_copy,
    finish_move,
    create_destination,
    set_created_attributes,
};

}  // namespace

bool copy_path(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname, int dst_missing,
               const copy_options* co, bool* copied_into_self, bool* rename_done)
{
    valid_options(co);
    copy_walk walk = {src_name, dst_name, {}, false};
    copy_job job = {src_name, dst_name, dst_dirfd, dst_relname, dst_missing, nullptr, co, true, &walk};
    bool ok = copy_recursive(job);
    // Both flags are handed back after a failed copy too, and either pointer may be null.
    if (copied_into_self)
        *copied_into_self = job.copied_into_self;
    if (rename_done)
        *rename_done = job.rename_done;
    return ok;
}

bool copy_recursive(copy_job& job)
{
    // The values -1 and 0 leave the question to take_destination_status.
    job.dst_is_new = job.dst_missing == 1;
    step_outcome outcome = step_outcome::go_on;
    for (copy_step step : copy_steps) {
        outcome = step(job);
        if (outcome != step_outcome::go_on)
            break;
    }
    // The clean-up reads backup_full, so it must come before the free.
    if (outcome == step_outcome::undo)
        undo_failed_copy(job);
    free(job.backup_full);
    switch (outcome) {
    case step_outcome::go_on:
        // All steps ran, so the result depends on entries_ok, which starts out true.
        return job.entries_ok;
    case step_outcome::succeeded:
        return true;
    case step_outcome::failed:
    case step_outcome::undo:
        break;
    }
    return false;
}
