// Backup methods, the simple-backup suffix and backup names.
#pragma once

enum backup_style : unsigned {
    disabled_backups = 0,
    suffix_backups = 1,
    numbered_if_present_backups = 2,
    numbered_backups = 3,
};

// The suffix in force; null until set_backup_suffix runs.
extern const char* backup_suffix;

void set_backup_suffix(const char* suffix);
backup_style backup_type_from_arg_or_env(const char* context, const char* method);
backup_style backup_type_from_arg(const char* context, const char* method);
// A new backup name for name (relative to dirfd), or null with errno; with
// do_rename the file bears that name on success.
char* build_backup_name(int dirfd, const char* name, backup_style style, bool do_rename);
char* rename_to_backup(int dirfd, const char* name, backup_style style);
char* backup_name_or_die(int dirfd, const char* name, backup_style style);
