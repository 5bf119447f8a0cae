/*
 * Sets a file's mode and POSIX ACL together, and copies permissions from one file to another.
 * set_mode_and_acl adds error messages to set_mode_with_acl, which fills a short-lived
 * permission_ctx and hands it to apply_permission_ctx. That function tries the ACL held in the
 * context, then one built from the mode, and falls back to a plain chmod when neither could be
 * set. Copying does a chmod first and then lets libattr copy the attributes that carry
 * permissions. An fd of -1 means that the object is reached by its name.
 */
#include "fileutils/permissions.h"

#include "fileutils/diag.h"
#include "fileutils/quote.h"
#include "fileutils/safe_fd.h"
#include "fileutils/translate.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <sys/acl.h>
#include <sys/stat.h>

bool acl_errno_is_real_error(int error)
{
    // These four mean that ACLs cannot be used here, so a caller may fall back to the mode bits.
    // Another value, such as EACCES, is a failure to report.
    return !(error == EBUSY || error == EINVAL || error == ENOSYS || error == ENOTSUP);
}

int acl_has_extra_entries(acl_t acl)
{
    acl_entry_t entry;
    for (int got = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); got > 0;
         got = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) < 0)
            return -1;
        // Owner, group and other entries say no more than the nine mode bits:
        // "u::rw-,g::r--,o::---" is just 0640. A named user, a named group or a mask goes beyond
        // them.
        if (!(tag == ACL_USER_OBJ || tag == ACL_GROUP_OBJ || tag == ACL_OTHER))
            return 1;
    }
    return 0;
}

bool default_acl_present(acl_t acl)
{
    acl_entry_t entry;
    return acl && acl_get_entry(acl, ACL_FIRST_ENTRY, &entry) > 0;
}

void permission_ctx_free(permission_ctx* ctx)
{
    if (ctx->access_acl)
        acl_free(ctx->access_acl);
    if (ctx->default_acl)
        acl_free(ctx->default_acl);
    ctx->access_acl = nullptr;
    ctx->default_acl = nullptr;
}

int apply_acls_from_mode(permission_ctx* ctx, const char* name, int fd, bool from_mode, bool* acl_set)
{
    if (ctx->acls_not_supported)
        return 0;
    if (from_mode) {
        if (ctx->access_acl)
            acl_free(ctx->access_acl);
        ctx->access_acl = acl_from_mode(ctx->mode);
        if (!ctx->access_acl)
            return -1;
    } else if (!ctx->access_acl) {
        return 0;
    }
    int result = fd != -1 ? acl_set_fd(fd, ctx->access_acl) : acl_set_file(name, ACL_TYPE_ACCESS, ctx->access_acl);
    if (result != 0) {
        if (acl_errno_is_real_error(errno))
            return result;
        // Kept in the context, so a second attempt with it returns at once and leaves acl_set
        // false, which leads the caller to chmod.
        ctx->acls_not_supported = true;
        // Nothing is lost if chmod can express the same rights, as with an ACL built from the mode
        // or one holding just the base entries. With extra entries the failure stands.
        return from_mode || acl_has_extra_entries(ctx->access_acl) == 0 ? 0 : result;
    }
    *acl_set = true;
    // The directory test reads the type bits in ctx->mode, not the file itself. A bare 0750
    // therefore leaves a directory's default ACL alone, while S_IFDIR | 0750 goes on to replace or
    // delete it.
    if (!S_ISDIR(ctx->mode))
        return 0;
    if (!from_mode && default_acl_present(ctx->default_acl))
        return acl_set_file(name, ACL_TYPE_DEFAULT, ctx->default_acl);
    return acl_delete_def_file(name);
}

int apply_permission_ctx(permission_ctx* ctx, const char* name, int fd)
{
    // The set-user-ID, set-group-ID and sticky bits have no place in an ACL, so chmod must set
    // them. Done here, it is not repeated at the end.
    bool early = (ctx->mode & 07000) != 0;
    if (early && chmod_by_name_or_fd(name, fd, ctx->mode) != 0)
        return -1;
    bool acl_set = false;
    int result = apply_acls_from_mode(ctx, name, fd, false, &acl_set);
    if (acl_set)
        return result;
    int remembered = result != 0 ? errno : 0;
    result = apply_acls_from_mode(ctx, name, fd, true, &acl_set);
    bool mode_change_needed = !acl_set;
    // The first attempt's error wins even if the mode could be applied afterwards: the caller gets
    // -1 and that errno.
    if (remembered) {
        errno = remembered;
        result = -1;
    }
    if (mode_change_needed && !early) {
        int saved = result != 0 ? errno : 0;
        int changed = chmod_by_name_or_fd(name, fd, ctx->mode);
        if (saved) {
            errno = saved;
            return -1;
        }
        return changed;
    }
    return result;
}

int set_mode_with_acl(const char* name, int fd, mode_t mode)
{
    permission_ctx ctx = {mode, nullptr, nullptr, false};
    int result = apply_permission_ctx(&ctx, name, fd);
    // Freeing the ACLs may change errno, which the caller needs for its message.
    int saved = errno;
    permission_ctx_free(&ctx);
    errno = saved;
    return result;
}

int set_mode_and_acl(const char* name, int fd, mode_t mode)
{
    int result = set_mode_with_acl(name, fd, mode);
    if (result != 0)
        diag_error(0, errno, translate("setting permissions for %s"), quote_name(name));
    return result;
}

int xattr_is_permission(const char* name, struct error_context* context)
{
    return attr_copy_action(name, context) == ATTR_ACTION_PERMISSIONS;
}

int copy_permissions_attrs(const char* src_name, int src_fd, const char* dst_name, int dst_fd, mode_t mode)
{
    int result = chmod_by_name_or_fd(dst_name, dst_fd, mode);
    if (result != 0)
        return result;
    // The descriptor copy needs both descriptors above 0; otherwise both files are reached by
    // name.
    if (src_fd > 0 && dst_fd > 0)
        result = attr_copy_fd(src_name, src_fd, dst_name, dst_fd, xattr_is_permission, nullptr);
    else
        result = attr_copy_file(src_name, dst_name, xattr_is_permission, nullptr);
    return result;
}

int copy_mode_and_acl(const char* src_name, int src_fd, const char* dst_name, int dst_fd, mode_t mode)
{
    int result = copy_permissions_attrs(src_name, src_fd, dst_name, dst_fd, mode);
    if (result == -2)
        diag_error(0, errno, "%s", quote_name(src_name));
    else if (result == -1)
        diag_error(0, errno, translate("preserving permissions for %s"), quote_name(dst_name));
    return result;
}
