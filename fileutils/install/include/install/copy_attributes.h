// Owner, extended attributes and security contexts of a copy.
#pragma once
#include <sys/stat.h>

struct copy_options;
struct error_context;

// 1 set; 0 not set but acceptable (drop the special bits); -1 fail the copy.
int apply_dest_owner(const copy_options* co, const char* dst_name, int dst_dirfd, const char* dst_relname, int dst_fd,
                     const struct stat* src_status, bool dst_is_new, const struct stat* dst_status);
bool copy_extended_attributes(const char* src_name, int src_fd, const char* dst_name, int dst_fd,
                              const copy_options* co);
int xattr_filter(const char* name, struct error_context* context);
void xattr_report_error(struct error_context* context, const char* format, ...);
void xattr_report_error_all(struct error_context* context, const char* format, ...);
const char* xattr_quote(struct error_context* context, const char* name);
void xattr_quote_free(struct error_context* context, const char* name);

// This system has no security labelling: contexts cannot be kept or set.
bool prepare_process_context(const char* src_name, const char* dst_name, mode_t mode, bool dst_is_new,
                             const copy_options* co);
bool apply_file_context(const char* dst_name, bool recurse, const copy_options* co);
[[noreturn]] void restore_creation_context();
