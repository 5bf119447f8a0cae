// Copying a directory: its creation, then a copy of each entry.
#include "copy_job.h"
#include "fileutils/diag.h"
#include "fileutils/dir_listing.h"
#include "fileutils/file_names.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Device and inode are compared together because an inode number is unique only within one device.
// The walk goes from the nearest enclosing directory outwards, and a null chain gives false.
bool on_ancestor_chain(const dir_ancestor* chain, const struct stat* status)
{
    for (; chain; chain = chain->parent)
        if (chain->device == status->st_dev && chain->inode == status->st_ino)
            return true;
    return false;
}

// A new directory, with the owner's permissions added for the copy.
step_outcome make_destination_directory(copy_job& job)
{
    const copy_options* co = job.co;
    // The omitted bits are withheld at creation, so mode 0777 with 077 omitted asks for 0700, and
    // the process umask may clear more.
    if (mkdirat(job.dst_dirfd, job.dst_relname, job.dst_mode & ~job.omitted) != 0) {
        diag_error(0, errno, translate("cannot create directory %s"), quoted(job.dst_name));
        return step_outcome::undo;
    }
    // The status is read back because the umask or the file system may have altered the requested
    // mode, and the inode number exists only now.
    if (fstatat(job.dst_dirfd, job.dst_relname, &job.dst_status, AT_SYMLINK_NOFOLLOW) != 0) {
        diag_error(0, errno, translate("cannot stat %s"), quoted(job.dst_name));
        return step_outcome::undo;
    }
    // Entries can only be created inside if the owner can read, write and search. A directory made
    // as 0555 becomes 0755 here, while dst_status keeps 0555 and restore_dst_mode records that the
    // mode was widened.
    if ((job.dst_status.st_mode & S_IRWXU) != S_IRWXU) {
        if (fchmodat(job.dst_dirfd, job.dst_relname, job.dst_status.st_mode | S_IRWXU, 0) != 0) {
            diag_error(0, errno, translate("setting permissions for %s"), quoted(job.dst_name));
            return step_outcome::undo;
        }
        job.restore_dst_mode = true;
    }
    // The flag sits in the walk record that nested jobs share, so directories created deeper down
    // are not recorded here.
    if (!job.walk->first_dir_created) {
        // Copying the directory into its own subtree meets this entry.
        inode_map_remember(job.dst_name, job.dst_status.st_ino, job.dst_status.st_dev);
        job.walk->first_dir_created = true;
    }
    if (co->verbose_output) {
        if (co->moving)
            printf(translate("created directory %s\n"), quoted(job.dst_name));
        else
            report_copy_verbose(job.src_name, job.dst_name, nullptr);
    }
    job.dst_is_new = true;
    return step_outcome::go_on;
}

bool copy_entries(copy_job& job)
{
    const copy_options* co = job.co;
    // A directory on another device than the walk's top counts as copied without its entries; its
    // destination was already made or found by the caller.
    if (co->same_file_system_only && job.src_status.st_dev != job.walk->top_status.st_dev)
        return true;
    // The result is one buffer of consecutive NUL-terminated names closed by an empty name, which
    // is why the loop steps by strlen plus one and a single free suffices.
    char* names = read_dir_sorted(job.src_name, DIR_ORDER_INODE);
    if (!names) {
        diag_error(0, errno, translate("cannot access %s"), quoted(job.src_name));
        return false;
    }
    // Entries are not command line arguments, so following only those becomes following none. The
    // change goes into a local copy because the caller's options still serve its other entries.
    copy_options below = *co;
    if (below.follow_links == FOLLOW_ARGS_ONLY)
        below.follow_links = FOLLOW_NEVER;
    // This link lives on the stack and is valid only while the entries below are being copied.
    dir_ancestor here = {job.ancestors, job.src_status.st_dev, job.src_status.st_ino};
    bool ok = true;
    for (const char* name = names; *name; name += strlen(name) + 1) {
        char* src_child = path_join_or_die(job.src_name, name, nullptr);
        char* dst_child = path_join_or_die(job.dst_name, name, nullptr);
        copy_job entry = {src_child, dst_child, AT_FDCWD, dst_child, -1, &here, &below, false, job.walk};
        // The compound assignment still makes the call after an earlier failure, so one bad entry
        // does not stop its siblings.
        ok &= copy_recursive(entry);
        free(src_child);
        free(dst_child);
        // The flag is handed up, so each enclosing loop stops as well.
        if (entry.copied_into_self) {
            job.copied_into_self = true;
            break;
        }
    }
    free(names);
    return ok;
}

}  // namespace

// The cycle test comes first so that nothing is created for a directory already being copied
// further up. An existing destination is used as it is. Failures among the entries are left in
// entries_ok, and the outcome is still go_on.
step_outcome create_directory_copy(copy_job& job)
{
    if (on_ancestor_chain(job.ancestors, &job.src_status)) {
        diag_error(0, 0, translate("cannot copy cyclic symbolic link %s"), quoted(job.src_name));
        return step_outcome::undo;
    }
    if (job.dst_is_new || !job.have_dst_status) {
        step_outcome made = make_destination_directory(job);
        if (made != step_outcome::go_on)
            return made;
    }
    job.entries_ok = copy_entries(job);
    return step_outcome::go_on;
}
