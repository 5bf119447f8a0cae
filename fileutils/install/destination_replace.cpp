// What a copy does with the destination it replaces: a backup or a removal
// before, and the backup put back after a failure.
#include "copy_job.h"
#include "fileutils/backup_names.h"
#include "fileutils/diag.h"
#include "fileutils/file_names.h"
#include "fileutils/translate.h"
#include "install/copy_attributes.h"
#include "install/copy_options.h"
#include "install/inode_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_dot_or_dotdot(const char* name)
{
    // Each test stops at the terminator, so an empty name reads no further, and a name such as ..a
    // does not match.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// base in the directory of name: name's directory part, then base.
char* beside(const char* name, const char* base)
{
    // The length includes the slash, so d/f with base f~ gives d/f~. A name without a directory
    // gives length 0 and the base alone. The caller frees the result.
    size_t dir_length = last_name_component(name) - name;
    char* result = static_cast<char*>(malloc(dir_length + strlen(base) + 1));
    if (!result)
        die_memory_exhausted();
    memcpy(result, name, dir_length);
    strcpy(result + dir_length, base);
    return result;
}

// The backup's full name; backup is relative to the destination's
// directory descriptor, like dst_relname.
char* full_backup_name(const char* dst_name, const char* dst_relname, const char* backup)
{
    // With dst_name out/d/f, dst_relname d/f and backup d/f~, the first 2 characters of the backup
    // are skipped and the result is out/d/f~.
    size_t rel_dir = last_name_component(dst_relname) - dst_relname;
    return beside(dst_name, backup + rel_dir);
}

// A simple backup of the destination would be the source itself.
bool backup_destroys_source(const copy_job& job, const char* src_base)
{
    const char* dst_base = last_name_component(job.dst_name);
    size_t dst_base_length = last_component_length(dst_base);
    size_t suffix_length = backup_suffix ? strlen(backup_suffix) : 0;
    // Compares names before touching the file system. With suffix ~, destination d/a and a source
    // called a~, the length is 1 + 1 and both parts match, so the backup would take the source's
    // name.
    if (!backup_suffix || strlen(src_base) != dst_base_length + suffix_length ||
        memcmp(src_base, dst_base, dst_base_length) != 0 || strcmp(src_base + dst_base_length, backup_suffix) != 0)
        return false;
    char* backup_name = beside(job.dst_name, src_base);
    struct stat backup_status;
    // Equal names are not enough, as the source may lie in another directory; device and inode
    // settle it. If the name does not exist, nothing can be destroyed.
    bool destroys = stat(backup_name, &backup_status) == 0 && backup_status.st_dev == job.src_status.st_dev &&
                    backup_status.st_ino == job.src_status.st_ino;
    free(backup_name);
    return destroys;
}

step_outcome back_up_destination(copy_job& job, const char* src_base)
{
    const copy_options* co = job.co;
    // A numbered backup takes an unused name and cannot land on the source.
    if (co->backup_type != numbered_backups && backup_destroys_source(job, src_base)) {
        diag_error(0, 0,
                   co->moving ? translate("backing up %s might destroy source;  %s not moved")
                              : translate("backing up %s might destroy source;  %s not copied"),
                   quoted0(job.dst_name), quoted1(job.src_name));
        return step_outcome::failed;
    }
    char* backup = rename_to_backup(job.dst_dirfd, job.dst_relname, co->backup_type);
    if (!backup) {
        // ENOENT means the destination vanished in the meantime, so there is nothing to save and
        // the copy goes on as if to a new name.
        if (errno != ENOENT) {
            diag_error(0, errno, translate("cannot backup %s"), quoted(job.dst_name));
            return step_outcome::failed;
        }
    } else {
        // The job owns this name. undo_failed_copy uses it to reverse the rename, and
        // copy_recursive frees it.
        job.backup_full = full_backup_name(job.dst_name, job.dst_relname, backup);
        free(backup);
    }
    // The name is free now, so later steps treat the destination as new.
    job.dst_is_new = true;
    return step_outcome::go_on;
}

bool must_remove_destination(const copy_job& job)
{
    const copy_options* co = job.co;
    if (S_ISDIR(job.dst_status.st_mode) || co->moving)
        return false;
    // Writing into a file with two or more names would change it under the other names too, so
    // keep_links needs a fresh inode. A symlink or special file copied as such cannot be written
    // into an existing file and needs the name to be free.
    return co->unlink_before_open || (co->copy_data && ((co->keep_links && job.dst_status.st_nlink >= 2) ||
                                                        (co->follow_links == FOLLOW_NEVER && !S_ISREG(job.src_mode))));
}

step_outcome remove_destination(copy_job& job)
{
    // A file that is already gone is as good as removed.
    if (unlinkat(job.dst_dirfd, job.dst_relname, 0) != 0 && errno != ENOENT) {
        diag_error(0, errno, translate("cannot remove %s"), quoted(job.dst_name));
        return step_outcome::failed;
    }
    job.dst_is_new = true;
    if (job.co->verbose_output)
        printf(translate("removed %s\n"), quoted(job.dst_name));
    return step_outcome::go_on;
}

void put_backup_back(const copy_job& job)
{
    const char* backup_rel = job.backup_full;
    char* rel_backup = nullptr;
    // backup_full leads from the working directory, but renameat resolves against dst_dirfd. The
    // name is therefore rebuilt from dst_relname's directory and the backup's last component.
    if (job.dst_dirfd != AT_FDCWD) {
        rel_backup = beside(job.dst_relname, last_name_component(job.backup_full));
        backup_rel = rel_backup;
    }
    // The rename also replaces whatever the failed copy left under the name. A failure here is
    // just reported, since the copy has failed already.
    if (renameat(job.dst_dirfd, backup_rel, job.dst_dirfd, job.dst_relname) != 0)
        diag_error(0, errno, translate("cannot un-backup %s"), quoted(job.dst_name));
    else if (job.co->verbose_output)
        printf(translate("%s -> %s (unbackup)\n"), quoted0(job.backup_full), quoted1(job.dst_name));
    free(rel_backup);
}

}  // namespace

step_outcome back_up_or_remove_destination(copy_job& job)
{
    const copy_options* co = job.co;
    const char* src_base = last_name_component(job.src_name);
    // A plain copy merges into an existing directory, so directories are set aside just for moves.
    // Where a backup is made no removal follows, because the rename has already freed the name.
    if (co->backup_type != disabled_backups && !is_dot_or_dotdot(src_base) &&
        (co->moving || !S_ISDIR(job.dst_status.st_mode)))
        return back_up_destination(job, src_base);
    if (must_remove_destination(job))
        return remove_destination(job);
    return step_outcome::go_on;
}

void undo_failed_copy(copy_job& job)
{
    if (job.co->keep_context)
        restore_creation_context();
    // With no earlier destination, the inode's entry may point to this failed copy, and another
    // name of the same source would then be linked to it. An entry made by an earlier copy stays.
    if (!job.earlier_dst)
        inode_map_forget(job.src_status.st_ino, job.src_status.st_dev);
    // Null when nothing was set aside, as for a new destination or one that was unlinked; an
    // unlinked file cannot be brought back.
    if (job.backup_full)
        put_backup_back(job);
}
