// The option record that selects every behaviour of the copy engine.
#pragma once
#include "fileutils/backup_names.h"

#include <sys/types.h>

struct hash_set;

enum follow_policy {
    FOLLOW_UNSET = 1,
    FOLLOW_NEVER = 2,
    FOLLOW_ARGS_ONLY = 3,
    FOLLOW_ALWAYS = 4
};
enum overwrite_policy {
    OVERWRITE_YES = 1,
    OVERWRITE_NO = 2,
    OVERWRITE_SKIP = 3,
    OVERWRITE_ASK = 4,
    OVERWRITE_UNSET = 5,
};
enum sparse_policy {
    SPARSE_UNSET = 0,
    SPARSE_NEVER = 1,
    SPARSE_AUTO = 2,
    SPARSE_ALWAYS = 3
};
enum reflink_policy {
    REFLINK_NEVER = 0,
    REFLINK_AUTO = 1,
    REFLINK_ALWAYS = 2
};

struct copy_options {
    backup_style backup_type;
    follow_policy follow_links;
    overwrite_policy overwrite_prompt;
    sparse_policy sparse_mode;
    mode_t create_mode;
    bool regular_only;
    bool unlink_before_open;
    bool unlink_after_open_failure;
    bool hard_link;
    bool moving;
    bool no_copy_fallback;
    bool installing;
    bool chown_allowed;
    bool owner_override_allowed;
    bool same_file_system_only;
    bool keep_owner;
    bool keep_mode;
    bool keep_times;
    bool mode_not_kept_explicitly;
    void* context_label_handle;
    bool keep_links;
    bool copy_data;
    bool keep_required;
    bool keep_context;
    bool keep_context_required;
    bool keep_xattrs;
    bool keep_xattrs_required;
    bool quiet_attr_failures;
    bool recurse;
    bool force_mode;
    bool symbolic_link;
    bool only_if_newer;
    bool verbose_output;
    bool debug_output;
    bool stdin_is_tty;
    bool write_through_dangling;
    bool is_last_file;
    int rename_result;
    reflink_policy reflink_mode;
    hash_set* created_dests;
    hash_set* seen_sources;
    // With force_mode, a regular copy ends with final_mode instead of
    // create_mode, set through its open descriptor.
    bool end_with_final_mode;
    mode_t final_mode;
};

void copy_options_init(copy_options* co);
// The last error was EPERM or EINVAL and the process may not give files away.
bool owner_change_failure_ok(const copy_options* co);
// Ends the program through a failed assertion on an inconsistent record.
void valid_options(const copy_options* co);
