/*
 * Carries ownership, extended attributes and security context over to a destination, each with its
 * own rule for which failures count. The options decide whether a failure is reported, ignored or
 * passed back to stop the copy. The attribute functions hand the work to libattr and steer it with
 * a filter and an error context, while the context functions have no support behind them and
 * report EOPNOTSUPP where the options demand a result.
 */
#include "install/copy_attributes.h"

#include "fileutils/diag.h"
#include "fileutils/permissions.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/translate.h"
#include "install/copy_options.h"

#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum attr_error_policy {
    ALL_ERRORS,
    SOME_ERRORS,
    SILENT
};

attr_error_policy xattr_policy(const copy_options* co)
{
    // Work that copies no data, or that requires the attributes, reports every error; otherwise
    // the choice is between a filtered report and none.
    if (!co->copy_data || co->keep_xattrs_required)
        return ALL_ERRORS;
    return co->quiet_attr_failures ? SILENT : SOME_ERRORS;
}

const char* dst_quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

}  // namespace

// Returns 1 when owner and group were both set, 0 when they were not but the copy may go on, and
// -1 when the copy must fail.
int apply_dest_owner(const copy_options* co, const char* dst_name, int dst_dirfd, const char* dst_relname, int dst_fd,
                     const struct stat* src_status, bool dst_is_new, const struct stat* dst_status)
{
    if (!dst_is_new && (co->keep_mode || co->moving || co->force_mode)) {
        mode_t new_mode = (co->keep_mode || co->moving) ? src_status->st_mode : co->create_mode;
        // An existing file is narrowed before it changes hands, so that neither the old nor the
        // new group gets access meant for the other. With old mode 0664 and new mode 0750 the
        // result is 0600.
        mode_t restricted = dst_status->st_mode & new_mode & S_IRWXU;
        if (set_mode_with_acl(dst_name, dst_fd, restricted | (dst_status->st_mode & S_IFMT)) != 0) {
            if (!((errno == EPERM || errno == EINVAL) && !co->owner_override_allowed))
                diag_error(0, errno, translate("clearing permissions for %s"), dst_quoted(dst_name));
            return co->keep_required ? -1 : 0;
        }
    }
    uid_t owner = src_status->st_uid;
    gid_t group = src_status->st_gid;
    int result = dst_fd != -1 ? fd_chown(dst_fd, owner, group)
                              : fchownat(dst_dirfd, dst_relname, owner, group, AT_SYMLINK_NOFOLLOW);
    if (result == 0)
        return 1;
    if (errno != EPERM && errno != EINVAL) {
        diag_error(0, errno, translate("failed to preserve ownership for %s"), dst_quoted(dst_name));
        return co->keep_required ? -1 : 0;
    }
    // An unprivileged process may still be able to set the group, so that is tried alone with its
    // result ignored. The first errno is saved because the retry can overwrite it and the message
    // below needs it.
    int first_error = errno;
    if (dst_fd != -1)
        (void)fd_chown(dst_fd, static_cast<uid_t>(-1), group);
    else
        (void)fchownat(dst_dirfd, dst_relname, static_cast<uid_t>(-1), group, AT_SYMLINK_NOFOLLOW);
    errno = first_error;
    // Without the privilege to change owners a refusal is expected, so it is neither reported nor
    // fatal, even with keep_required.
    if (!co->chown_allowed)
        return 0;
    diag_error(0, errno, translate("failed to preserve ownership for %s"), dst_quoted(dst_name));
    return co->keep_required ? -1 : 0;
}

int xattr_filter(const char* name, struct error_context* context)
{
    // The 16 characters cover the whole word but not its end, so longer names that start with it
    // are left out too.
    if (strncmp(name, "security.selinux", 16) == 0)
        return 0;
    return attr_copy_check_permissions(name, context);
}

void xattr_report_error(struct error_context*, const char* format, ...)
{
    // errno is read before anything else can change it.
    int error = errno;
    if (error == EOPNOTSUPP || error == ENODATA)
        return;
    va_list args;
    va_start(args, format);
    diag_error_va(0, error, format, args);
    va_end(args);
}

void xattr_report_error_all(struct error_context*, const char* format, ...)
{
    int error = errno;
    va_list args;
    va_start(args, format);
    diag_error_va(0, error, format, args);
    va_end(args);
}

const char* xattr_quote(struct error_context*, const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

void xattr_quote_free(struct error_context*, const char*) {}

bool copy_extended_attributes(const char* src_name, int src_fd, const char* dst_name, int dst_fd,
                              const copy_options* co)
{
    attr_error_policy policy = xattr_policy(co);
    struct error_context context = {
        policy == ALL_ERRORS ? xattr_report_error_all : xattr_report_error,
        xattr_quote,
        xattr_quote_free,
    };
    // libattr reports nothing when it gets no context.
    struct error_context* handed = policy == SILENT ? nullptr : &context;
    int (*filter)(const char*, struct error_context*) =
        (co->keep_context || co->context_label_handle) ? xattr_filter : nullptr;
    // One missing descriptor is enough to switch both sides to names.
    int result = src_fd >= 0 && dst_fd >= 0 ? attr_copy_fd(src_name, src_fd, dst_name, dst_fd, filter, handed)
                                            : attr_copy_file(src_name, dst_name, filter, handed);
    return result == 0;
}

bool prepare_process_context(const char* src_name, const char*, mode_t, bool, const copy_options* co)
{
    if (!co->keep_context)
        return true;
    // A context that is wanted but not required is dropped silently when data is copied.
    if (co->copy_data && !co->keep_context_required)
        return true;
    diag_error(0, EOPNOTSUPP, translate("failed to get security context of %s"),
               quote_styled(QS_SHELL_ESCAPE_ALWAYS, src_name));
    return !co->keep_context_required;
}

bool apply_file_context(const char* dst_name, bool, const copy_options* co)
{
    if (!co->copy_data || co->keep_context_required)
        diag_error(0, EOPNOTSUPP, translate("failed to set the security context of %s"),
                   quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, dst_name));
    // Set after the report, which may itself change errno.
    errno = EOPNOTSUPP;
    return false;
}

void restore_creation_context()
{
    diag_error(1, EOPNOTSUPP, "%s", translate("failed to restore the default file creation context"));
    // Ends the process even if the report returns, so callers need not handle a return.
    _exit(1);
}
