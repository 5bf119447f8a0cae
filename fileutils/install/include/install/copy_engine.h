// The copy engine: one source name to one destination name.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

struct copy_options;

struct dir_ancestor {
    const dir_ancestor* parent;
    dev_t device;
    ino_t inode;
};

// dst_missing: -1 unknown, 0 may exist, 1 known missing.
bool copy_path(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname, int dst_missing,
               const copy_options* co, bool* copied_into_self, bool* rename_done);
void report_copy_verbose(const char* src_name, const char* dst_name, const char* backup_name);
bool confirm_overwrite(const copy_options* co, const char* dst_name, int dst_dirfd, const char* dst_relname,
                       const struct stat* dst_status);
mode_t current_umask();
