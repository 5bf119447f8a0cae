// Setting a mode together with a matching minimal access-control list,
// and copying permissions (mode and ACL attributes) between files.
#pragma once
#include <sys/types.h>

struct error_context;
typedef struct __acl_ext* acl_t;

struct permission_ctx {
    mode_t mode;
    acl_t access_acl;
    acl_t default_acl;
    bool acls_not_supported;
};

// 0, -1 (destination problem, reported) or -2 (source problem, reported).
int copy_mode_and_acl(const char* src_name, int src_fd, const char* dst_name, int dst_fd, mode_t mode);
// 0, or -1 after reporting "setting permissions for %s".
int set_mode_and_acl(const char* name, int fd, mode_t mode);
int copy_permissions_attrs(const char* src_name, int src_fd, const char* dst_name, int dst_fd, mode_t mode);
int xattr_is_permission(const char* name, struct error_context* context);
int set_mode_with_acl(const char* name, int fd, mode_t mode);
int apply_permission_ctx(permission_ctx* ctx, const char* name, int fd);
int apply_acls_from_mode(permission_ctx* ctx, const char* name, int fd, bool from_mode, bool* acl_set);
int acl_has_extra_entries(acl_t acl);
bool default_acl_present(acl_t acl);
void permission_ctx_free(permission_ctx* ctx);
bool acl_errno_is_real_error(int error);
