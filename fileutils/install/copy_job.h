// The copy engine's record of one source-to-destination pair in progress,
// and the steps of copy_recursive that work on it, in their order.
#pragma once
#include "fileutils/quote.h"
#include "install/copy_engine.h"

#include <sys/stat.h>

struct copy_options;

// What the copies made for one copy_path call share.
struct copy_walk {
    const char* top_src_name;
    const char* top_dst_name;
    struct stat top_status;  // the command-line source's status
    bool first_dir_created;  // for this command-line argument
};

struct copy_job {
    // The pair as asked for.
    const char* src_name;
    const char* dst_name;
    int dst_dirfd;
    const char* dst_relname;
    int dst_missing;  // -1 unknown, 0 may exist, 1 known missing
    const dir_ancestor* ancestors;
    const copy_options* co;
    bool command_line_arg;
    copy_walk* walk;

    // What the steps find and decide.
    int rename_errno = -1;  // of move mode's first rename; 0 moved
    bool skip_overwrite_checks = false;
    struct stat src_status = {};
    mode_t src_mode = 0;
    bool dereference = false;
    bool dst_is_new = false;
    bool have_dst_status = false;
    bool dst_status_follows = false;
    struct stat dst_status = {};
    char* backup_full = nullptr;  // owned
    const char* earlier_dst = nullptr;
    mode_t dst_mode = 0;  // the provisional mode
    mode_t omitted = 0;   // bits left out of it until the owner is set
    bool restore_dst_mode = false;
    bool attributes_set = false;      // by the creation itself
    struct stat created_status = {};  // of a regular copy; inode 0 when not taken
    bool entries_ok = true;

    // Reported to the caller.
    bool copied_into_self = false;
    bool rename_done = false;
};

// How a step leaves the copy.
enum class step_outcome {
    go_on,
    succeeded,
    failed,  // nothing to undo
    undo,    // run the failure clean-up, then fail
};

using copy_step = step_outcome (*)(copy_job& job);

bool copy_recursive(copy_job& job);

// Move mode.
step_outcome rename_first(copy_job& job);
step_outcome finish_move(copy_job& job);
// The destination's status and what an existing one allows.
step_outcome take_destination_status(copy_job& job);
step_outcome check_existing_destination(copy_job& job);
step_outcome refuse_just_created_symlink(copy_job& job);
// Backups and removal of what the copy replaces.
step_outcome back_up_or_remove_destination(copy_job& job);
void undo_failed_copy(copy_job& job);
// Hard links between copies of one source file.
step_outcome link_to_earlier_copy(copy_job& job);
// Creation by the source's type, and the attributes of what was created.
step_outcome create_destination(copy_job& job);
step_outcome create_directory_copy(copy_job& job);
step_outcome set_created_attributes(copy_job& job);

inline const char* quoted(const char* name) { return quote_styled(QS_SHELL_ESCAPE_ALWAYS, name); }

inline const char* quoted0(const char* name) { return quote_slot_styled(0, QS_SHELL_ESCAPE_ALWAYS, name); }

inline const char* quoted1(const char* name) { return quote_slot_styled(1, QS_SHELL_ESCAPE_ALWAYS, name); }
