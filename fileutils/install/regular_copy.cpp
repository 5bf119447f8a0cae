/*
 * Copies one regular file, with its data and the attributes the options ask for, onto a
 * destination that may or may not exist. copy_regular_file opens the source and runs the functions
 * of regular_copy_steps in order over one shared regular_copy record; the first that returns false
 * stops the rest. Later steps rely on what earlier ones left in the record, such as descriptors,
 * statuses and data_copy_required. Closing and the debug summary then follow on success and
 * failure alike, and a failure may also remove the new file.
 */
#include "install/regular_copy.h"

#include "fileutils/diag.h"
#include "fileutils/permissions.h"
#include "fileutils/file_times.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/translate.h"
#include "install/copy_attributes.h"
#include "install/copy_engine.h"
#include "install/copy_options.h"
#include "regular_copy_job.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using copy_step = bool (*)(regular_copy& rc);

const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

const char* offload_text(copy_debug_value v)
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

const char* sparse_text(copy_debug_value v)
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

bool close_checked(int fd, const char* name)
{
    if (close(fd) != 0) {
        diag_error(0, errno, translate("failed to close %s"), quoted(name));
        return false;
    }
    return true;
}

// copy_debug is global and outlives a file. copy_sparse_data sets sparse_detection from its
// unknown state, so a value left from the file before would be printed for this one.
void reset_copy_summary(const copy_options* co)
{
    copy_debug.offload = DEBUG_UNKNOWN;
    copy_debug.sparse_detection = DEBUG_UNKNOWN;
    copy_debug.reflink = co->reflink_mode == REFLINK_NEVER ? DEBUG_NO : DEBUG_UNKNOWN;
}

bool open_source(regular_copy& rc)
{
    rc.src_fd =
        open_safe_fd(rc.src_name, O_RDONLY | O_CLOEXEC | (rc.co->follow_links == FOLLOW_NEVER ? O_NOFOLLOW : 0), 0);
    if (rc.src_fd < 0) {
        diag_error(0, errno, translate("cannot open %s for reading"), quoted(rc.src_name));
        return false;
    }
    return true;
}

bool check_source_unchanged(regular_copy& rc)
{
    if (fstat(rc.src_fd, &rc.src_open) != 0) {
        diag_error(0, errno, translate("cannot fstat %s"), quoted(rc.src_name));
        return false;
    }
    // The open descriptor, not the name, is compared with the status the engine took. src_open
    // then supplies the source's size, times and owner.
    if (rc.src_open.st_dev != rc.src_status->st_dev || rc.src_open.st_ino != rc.src_status->st_ino) {
        diag_error(0, 0, translate("skipping file %s, as it was replaced while being copied"), quoted(rc.src_name));
        return false;
    }
    return true;
}

// An existing destination that cannot be opened becomes new when it is
// gone or may be removed.
bool open_existing_destination(regular_copy& rc)
{
    const copy_options* co = rc.co;
    if (rc.dst_is_new)
        return true;
    // O_TRUNC empties the old file here, so the source check has to come first. Without O_CREAT a
    // missing name fails with ENOENT, which is handled below.
    rc.dst_fd = openat_safe_fd(rc.dst_dirfd, rc.dst_relname, O_WRONLY | O_CLOEXEC | (co->copy_data ? O_TRUNC : 0), 0);
    if (rc.dst_fd >= 0 && (co->keep_context || co->context_label_handle) &&
        !apply_file_context(rc.dst_name, false, co) && co->keep_context_required)
        return false;
    if (rc.dst_fd >= 0)
        return true;
    // errno is still that of the failed open. With neither branch taken, dst_is_new stays false,
    // create_new_destination does nothing and require_destination reports this errno.
    if (errno != ENOENT && co->unlink_after_open_failure) {
        if (unlinkat(rc.dst_dirfd, rc.dst_relname, 0) == 0) {
            if (co->verbose_output)
                printf(translate("removed %s\n"), quoted(rc.dst_name));
        } else if (errno != ENOENT) {
            diag_error(0, errno, translate("cannot remove %s"), quoted(rc.dst_name));
            return false;
        }
        rc.dst_is_new = true;
    } else if (errno == ENOENT) {
        rc.dst_is_new = true;
    }
    return true;
}

// Exclusive creation meets a symbolic link: it dangles.
bool create_through_dangling_link(regular_copy& rc, mode_t open_mode)
{
    char one;
    // One byte is enough to learn whether the name is a link. If it is not, EEXIST is put back,
    // since readlinkat has overwritten the errno that require_destination prints.
    if (readlinkat(rc.dst_dirfd, rc.dst_relname, &one, 1) < 0) {
        errno = EEXIST;
        return true;
    }
    if (!rc.co->write_through_dangling) {
        diag_error(0, 0, translate("not writing through dangling symlink %s"), quoted(rc.dst_name));
        return false;
    }
    // Without O_EXCL the open follows the link and creates its target. created stays false, so
    // discard_incomplete_destination leaves that file and the link alone.
    rc.dst_fd = openat_safe_fd(rc.dst_dirfd, rc.dst_relname, O_WRONLY | O_CREAT | O_CLOEXEC, open_mode);
    return true;
}

bool create_new_destination(regular_copy& rc)
{
    const copy_options* co = rc.co;
    if (!rc.dst_is_new)
        return true;
    if ((co->keep_context || co->context_label_handle) &&
        !prepare_process_context(rc.src_name, rc.dst_name, rc.dst_mode, true, co))
        return false;
    // Setting user extended attributes needs write permission on the file. A dst_mode of 0444
    // gives an extra 0200, which set_permissions takes away again; 0644 needs nothing.
    if (co->keep_xattrs && !co->owner_override_allowed)
        rc.extra_permissions = S_IWUSR & ~rc.dst_mode;
    // For dst_mode 0755 and omitted_bits 077 the file starts as 0700, so others cannot open it
    // while owner and mode are still provisional.
    mode_t open_mode = (rc.dst_mode & ~rc.omitted_bits) | rc.extra_permissions;
    rc.dst_fd = openat_safe_fd(rc.dst_dirfd, rc.dst_relname, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, open_mode);
    rc.created = rc.dst_fd >= 0;
    if (rc.dst_fd < 0 && errno == EEXIST && !co->moving && !create_through_dangling_link(rc, open_mode))
        return false;
    // A name such as "new/" can fail with EISDIR even though no directory is there; ENOTDIR gives
    // a message that fits.
    if (rc.dst_fd < 0 && errno == EISDIR) {
        size_t length = strlen(rc.dst_name);
        if (length > 0 && rc.dst_name[length - 1] == '/')
            errno = ENOTDIR;
    }
    return true;
}

bool require_destination(regular_copy& rc)
{
    // The message prints the errno of the last open attempt, so nothing that changes errno may run
    // between that attempt and this step.
    if (rc.dst_fd >= 0)
        return true;
    diag_error(0, errno, translate("cannot create regular file %s"), quoted(rc.dst_name));
    return false;
}

// Under "always" a destination this copy created goes again; after a hard
// error only while it is empty.
void remove_unclonable_destination(regular_copy& rc, bool hard_error)
{
    struct stat now;
    bool empty = fstat(rc.dst_fd, &now) == 0 && now.st_size == 0;
    if ((!hard_error || empty) && unlinkat(rc.dst_dirfd, rc.dst_relname, 0) != 0 && errno != ENOENT)
        diag_error(0, errno, translate("cannot remove %s"), quoted(rc.dst_name));
}

// The file systems of the last pair that answered that they cannot clone
// at all: later files between them are not asked again.
struct unclonable_pair {
    dev_t src_dev;
    dev_t dst_dev;
    bool known;
};
unclonable_pair unclonable = {0, 0, false};

bool known_unclonable(const regular_copy& rc)
{
    return unclonable.known && unclonable.src_dev == rc.src_open.st_dev && unclonable.dst_dev == rc.dst_status.st_dev;
}

void remember_unclonable(const regular_copy& rc, int error)
{
    // These two errors speak for the file system, while EINVAL, for one, may concern this file
    // alone. st_ino 0 marks a dst_status that was not filled in.
    if ((error == EOPNOTSUPP || error == ENOTTY) && rc.dst_status.st_ino != 0)
        unclonable = {rc.src_open.st_dev, rc.dst_status.st_dev, true};
}

bool try_clone(regular_copy& rc)
{
    const copy_options* co = rc.co;
    if (!rc.data_copy_required || co->reflink_mode == REFLINK_NEVER)
        return true;
    if (co->reflink_mode == REFLINK_AUTO && known_unclonable(rc)) {
        copy_debug.reflink = DEBUG_UNSUPPORTED;
        return true;
    }
    if (ioctl(rc.dst_fd, FICLONE, rc.src_fd) == 0) {
        copy_debug.reflink = DEBUG_YES;
        rc.data_copy_required = false;
        return true;
    }
    int error = errno;
    // These errors fail the copy even under REFLINK_AUTO. Others leave data_copy_required set
    // there, so the next step copies the data.
    bool hard = error == EIO || error == ENOMEM || error == ENOSPC || error == EDQUOT;
    if (!hard && co->reflink_mode != REFLINK_ALWAYS) {
        copy_debug.reflink = DEBUG_UNSUPPORTED;
        remember_unclonable(rc, error);
        return true;
    }
    diag_error(0, error, translate("failed to clone %s from %s"),
               quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, rc.dst_name),
               quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, rc.src_name));
    if (co->reflink_mode == REFLINK_ALWAYS && rc.dst_is_new)
        remove_unclonable_destination(rc, hard);
    return false;
}

// Before the clone, which needs the destination's device.
bool stat_destination(regular_copy& rc)
{
    // When this is skipped, dst_status stays zeroed; discard_incomplete_destination reads st_ino 0
    // as no identity to compare.
    if (!rc.data_copy_required && !rc.co->keep_owner && !rc.extra_permissions)
        return true;
    if (fstat(rc.dst_fd, &rc.dst_status) != 0) {
        diag_error(0, errno, translate("cannot fstat %s"), quoted(rc.dst_name));
        return false;
    }
    // A mask may have taken the extra bit away.
    if (rc.extra_permissions && (rc.dst_status.st_mode & rc.extra_permissions) != rc.extra_permissions &&
        fchmod(rc.dst_fd, (rc.dst_status.st_mode & 07777) | rc.extra_permissions) != 0)
        rc.extra_permissions = 0;
    return true;
}

bool copy_data_unless_cloned(regular_copy& rc)
{
    if (!rc.data_copy_required || copy_file_data(rc))
        return true;
    // A data failure marks the file for removal; the attribute steps do not, so their failure
    // leaves the complete copy in place.
    rc.discard_created = true;
    return false;
}

bool keep_times(regular_copy& rc)
{
    if (!rc.co->keep_times)
        return true;
    // src_open dates from before the data was read, so the access time kept is not the one this
    // copy caused.
    struct timespec times[2] = {rc.src_open.st_atim, rc.src_open.st_mtim};
    if (set_fd_times(rc.dst_fd, times) == 0)
        return true;
    diag_error(0, errno, translate("preserving times for %s"), quoted(rc.dst_name));
    return !rc.co->keep_required;
}

bool keep_owner(regular_copy& rc)
{
    if (!rc.co->keep_owner ||
        (rc.src_open.st_uid == rc.dst_status.st_uid && rc.src_open.st_gid == rc.dst_status.st_gid))
        return true;
    int owner = apply_dest_owner(rc.co, rc.dst_name, rc.dst_dirfd, rc.dst_relname, rc.dst_fd, &rc.src_open,
                                 rc.dst_is_new, &rc.dst_status);
    // -1 ends the copy. 0 goes on without the special bits, 04755 becoming 0755, in the src_mode
    // that set_permissions uses when the mode is kept.
    if (owner == -1)
        return false;
    if (owner == 0)
        rc.src_mode &= ~(S_ISUID | S_ISGID | S_ISVTX);
    return true;
}

bool keep_xattrs(regular_copy& rc)
{
    return !rc.co->keep_xattrs || copy_extended_attributes(rc.src_name, rc.src_fd, rc.dst_name, rc.dst_fd, rc.co) ||
           !rc.co->keep_xattrs_required;
}

bool set_permissions(regular_copy& rc)
{
    const copy_options* co = rc.co;
    if (co->keep_mode || co->moving)
        return copy_mode_and_acl(rc.src_name, rc.src_fd, rc.dst_name, rc.dst_fd, rc.src_mode) == 0 ||
               !co->keep_required;
    if (co->force_mode)
        return set_mode_and_acl(rc.dst_name, rc.dst_fd, co->end_with_final_mode ? co->final_mode : co->create_mode) ==
               0;
    if (co->mode_not_kept_explicitly && rc.dst_is_new)
        return set_mode_and_acl(rc.dst_name, rc.dst_fd, 0666 & ~current_umask()) == 0;
    // Nothing is left to do if the umask would have taken the omitted bits anyway. With
    // omitted_bits 077 and umask 022, 055 remains, so a dst_mode of 0755 has to be restored by
    // fchmod.
    if (!(rc.omitted_bits & ~current_umask()) && !rc.extra_permissions)
        return true;
    if (fchmod(rc.dst_fd, rc.dst_mode & ~current_umask()) == 0)
        return true;
    diag_error(0, errno, translate("preserving permissions for %s"), quoted(rc.dst_name));
    return !co->keep_required;
}

bool close_descriptors(regular_copy& rc)
{
    bool ok = rc.dst_fd < 0 || close_checked(rc.dst_fd, rc.dst_name);
    if (!ok)
        rc.discard_created = true;
    // close_checked stands before ok so that the source is closed even when the destination's
    // close failed.
    return close_checked(rc.src_fd, rc.src_name) && ok;
}

// A file this copy created whose data did not all arrive goes again, so
// that its name never holds a truncated copy; only while the name still
// refers to that file.
void discard_incomplete_destination(const regular_copy& rc)
{
    if (!rc.created || !rc.discard_created || rc.dst_status.st_ino == 0)
        return;
    struct stat now;
    if (fstatat(rc.dst_dirfd, rc.dst_relname, &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != rc.dst_status.st_dev ||
        now.st_ino != rc.dst_status.st_ino)
        return;
    if (unlinkat(rc.dst_dirfd, rc.dst_relname, 0) != 0 && errno != ENOENT)
        diag_error(0, errno, translate("cannot remove %s"), quoted(rc.dst_name));
}

void print_copy_summary(const copy_options* co)
{
    if (co->debug_output && !co->hard_link && !co->symbolic_link && co->copy_data)
        printf(translate("copy offload: %s, reflink: %s, sparse detection: %s\n"), offload_text(copy_debug.offload),
               offload_text(copy_debug.reflink), sparse_text(copy_debug.sparse_detection));
}

// The order matters. The source is checked before the destination is truncated; the status comes
// before the clone; times follow the data, whose writes would change them; the owner precedes the
// mode, since chown can clear setuid and setgid; extended attributes come before set_permissions
// may take owner-write away.
constexpr copy_step regular_copy_steps[] = {
    check_source_unchanged,
    open_existing_destination,
    create_new_destination,
    require_destination,
    stat_destination,
    try_clone,
    copy_data_unless_cloned,
    keep_times,
    keep_owner,
    keep_xattrs,
    set_permissions,
};

}  // namespace

// *new_dst is read on entry and updated on return. If the source cannot be opened, it and
// *dst_status stay untouched; after a later failure *dst_status is zeroed.
bool copy_regular_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                       const copy_options* co, mode_t dst_mode, mode_t omitted_bits, bool* new_dst,
                       const struct stat* src_status, struct stat* dst_status)
{
    // Positional: the values must follow the member order of regular_copy. The rest take their
    // defaults, such as -1 for the descriptors.
    regular_copy rc = {src_name, dst_name, dst_dirfd, dst_relname, co, dst_mode, omitted_bits, src_status, *new_dst};
    rc.src_mode = src_status->st_mode;
    rc.data_copy_required = co->copy_data;
    reset_copy_summary(co);
    if (!open_source(rc))
        return false;
    bool ok = true;
    for (copy_step step : regular_copy_steps) {
        if (!step(rc)) {
            ok = false;
            break;
        }
    }
    // Before the discard, because a failed close of the destination sets discard_created.
    if (!close_descriptors(rc))
        ok = false;
    if (!ok)
        discard_incomplete_destination(rc);
    *new_dst = rc.dst_is_new;
    if (dst_status && ok)
        *dst_status = rc.dst_status;
    else if (dst_status)
        *dst_status = {};
    print_copy_summary(co);
    free(rc.buffer);
    return ok;
}
