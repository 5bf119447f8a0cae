// Creating the destination by the source's type, and the attributes of
// what was created.
#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/hash_set.h"
#include "fileutils/permissions.h"
#include "fileutils/translate.h"
#include "install/copy_attributes.h"
#include "install/copy_options.h"
#include "install/inode_map.h"
#include "install/regular_copy.h"
#include "special_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Bits are held back so that nobody gains access before the final owner is set. With keep_owner a
// source of 0755 gives dst_mode 0755 and omitted 0055, so creation uses 0700. Without it, a
// directory of 0775 just loses group write, 0020, while it is being filled.
void choose_provisional_mode(copy_job& job)
{
    const copy_options* co = job.co;
    job.dst_mode = (co->force_mode ? co->create_mode : job.src_mode) & 07777;
    if (co->keep_owner)
        job.omitted = job.dst_mode & (S_IRWXG | S_IRWXO);
    else if (S_ISDIR(job.src_mode))
        job.omitted = job.dst_mode & (S_IWGRP | S_IWOTH);
}

// A command-line destination joins the set of what this run created.
void record_created(const copy_job& job)
{
    if (!job.command_line_arg || !job.co->created_dests)
        return;
    // The regular copy has already taken this status; inode 0 marks it as missing, and the name is
    // looked up instead without following a link.
    if (job.created_status.st_ino != 0) {
        seen_set_add(job.co->created_dests, job.dst_name, &job.created_status);
        return;
    }
    struct stat created;
    if (fstatat(job.dst_dirfd, job.dst_relname, &created, AT_SYMLINK_NOFOLLOW) == 0)
        seen_set_add(job.co->created_dests, job.dst_name, &created);
}

bool keep_times(const copy_job& job)
{
    struct timespec times[2] = {job.src_status.st_atim, job.src_status.st_mtim};
    // A symlink gets the times itself, not its target.
    int flags = S_ISLNK(job.src_mode) ? AT_SYMLINK_NOFOLLOW : 0;
    if (utimensat(job.dst_dirfd, job.dst_relname, times, flags) == 0)
        return true;
    diag_error(0, errno, translate("preserving times for %s"), quoted(job.dst_name));
    return !job.co->keep_required;
}

bool keep_xattrs(const copy_job& job)
{
    // A failure counts just when the attributes are required.
    return !job.co->keep_xattrs || copy_extended_attributes(job.src_name, -1, job.dst_name, -1, job.co) ||
           !job.co->keep_xattrs_required;
}

bool keep_owner(copy_job& job)
{
    struct stat current;
    bool have_current = fstatat(job.dst_dirfd, job.dst_relname, &current, AT_SYMLINK_NOFOLLOW) == 0;
    // An existing destination with the right ids is left alone, which also avoids the narrowing of
    // its mode in apply_dest_owner.
    if (!job.dst_is_new && have_current && current.st_uid == job.src_status.st_uid &&
        current.st_gid == job.src_status.st_gid)
        return true;
    int owner = apply_dest_owner(job.co, job.dst_name, job.dst_dirfd, job.dst_relname, -1, &job.src_status,
                                 job.dst_is_new, have_current ? &current : &job.dst_status);
    if (owner == -1)
        return false;
    // The owner could not be set, so a source mode of 04755 becomes 0755; otherwise the program
    // would run with the rights of whoever owns the copy. set_permissions reads the reduced mode
    // later.
    if (owner == 0)
        job.src_mode &= ~(S_ISUID | S_ISGID | S_ISVTX);
    return true;
}

// The provisional mode back, with the bits left out at creation.
bool restore_provisional_mode(const copy_job& job)
{
    struct stat current;
    if (fstatat(job.dst_dirfd, job.dst_relname, &current, AT_SYMLINK_NOFOLLOW) != 0) {
        // An existing destination that has gone or cannot be looked up has no held-back bits to
        // return.
        if (!job.dst_is_new)
            return true;
        diag_error(0, errno, translate("cannot stat %s"), quoted(job.dst_name));
        return false;
    }
    // Unlike file creation, fchmodat does not apply the umask, so it is taken off by hand: 0775
    // under umask 022 gives 0755.
    if (fchmodat(job.dst_dirfd, job.dst_relname, job.dst_mode & ~current_umask(), 0) == 0)
        return true;
    diag_error(0, errno, translate("preserving permissions for %s"), quoted(job.dst_name));
    return !job.co->keep_required;
}

// The first matching rule wins: the source's mode, then the requested one, then the defaults for a
// new file, and last the return of the held-back bits.
bool set_permissions(const copy_job& job)
{
    const copy_options* co = job.co;
    mode_t src_mode = job.src_mode;
    if (co->keep_mode || co->moving)
        return copy_mode_and_acl(job.src_name, -1, job.dst_name, -1, src_mode) == 0 || !co->keep_required;
    if (co->force_mode)
        return set_mode_and_acl(job.dst_name, -1, co->create_mode | (src_mode & S_IFMT)) == 0;
    if (co->mode_not_kept_explicitly && job.dst_is_new) {
        // Under umask 022 a new file ends up as 0644 and a new directory as 0755.
        mode_t base = S_ISDIR(src_mode) || S_ISSOCK(src_mode) ? 0777 : 0666;
        return set_mode_and_acl(job.dst_name, -1, (base & ~current_umask()) | (src_mode & S_IFMT)) == 0;
    }
    // Held-back bits that the umask would remove anyway need no call: omitted 0022 under umask 022
    // leaves nothing.
    if ((job.omitted & ~current_umask()) || job.restore_dst_mode)
        return restore_provisional_mode(job);
    return true;
}

}  // namespace

step_outcome create_destination(copy_job& job)
{
    const copy_options* co = job.co;
    choose_provisional_mode(job);
    // Directories come before the link modes, so a tree is built from real directories and linking
    // applies to the entries inside.
    if (S_ISDIR(job.src_mode))
        return create_directory_copy(job);
    if (co->symbolic_link)
        return make_symbolic_link_to_source(job.src_name, job.dst_name, job.dst_dirfd, job.dst_relname, co)
                   ? step_outcome::go_on
                   : step_outcome::undo;
    if (co->hard_link) {
        if (!make_hard_link(job.src_name, AT_FDCWD, job.src_name, job.dst_name, job.dst_dirfd, job.dst_relname,
                            co->unlink_after_open_failure || co->overwrite_prompt == OVERWRITE_ASK, false,
                            job.dereference))
            return step_outcome::undo;
        // A hard link shares the source's inode, so its attributes are the source's already.
        job.attributes_set = true;
        return step_outcome::go_on;
    }
    if (S_ISREG(job.src_mode) || (co->regular_only && !S_ISLNK(job.src_mode))) {
        // The copy gets the full mode and the held-back bits separately and settles the attributes
        // itself, so the next step has just the recording left to do.
        if (!copy_regular_file(job.src_name, job.dst_name, job.dst_dirfd, job.dst_relname, co, job.dst_mode,
                               job.omitted, &job.dst_is_new, &job.src_status, &job.created_status))
            return step_outcome::undo;
        job.attributes_set = true;
        return step_outcome::go_on;
    }
    // Here the held-back bits are removed at once; set_permissions gives them back.
    if (!create_special_file(job.src_name, job.dst_name, job.dst_dirfd, job.dst_relname, &job.src_status,
                             job.dst_mode & ~job.omitted, co, job.have_dst_status ? &job.dst_status : nullptr))
        return step_outcome::undo;
    return step_outcome::go_on;
}

step_outcome set_created_attributes(copy_job& job)
{
    const copy_options* co = job.co;
    // Comes before the early return, because regular copies and hard links must be recorded as
    // well.
    record_created(job);
    if (job.attributes_set)
        return step_outcome::succeeded;
    if (co->keep_context)
        restore_creation_context();
    if (co->keep_times && !keep_times(job))
        return step_outcome::undo;
    // Owner and mode are not handled here for a symlink; a chmod by name would reach its target.
    if (S_ISLNK(job.src_mode))
        return keep_xattrs(job) ? step_outcome::go_on : step_outcome::undo;
    // The owner precedes the mode because a change of owner can clear the setuid and setgid bits.
    // Attributes also go before the mode, since a read-only result could refuse them.
    if (co->keep_owner && !keep_owner(job))
        return step_outcome::undo;
    if (!keep_xattrs(job) || !set_permissions(job))
        return step_outcome::undo;
    return step_outcome::go_on;
}
