// Helper functions linked into the distribution's account tools.
#pragma once

#include <shadow.h>
#include <stdbool.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Changes the password of `username` through the PAM service `pam_service`,
// answering every hidden prompt with `password`. 0 when changed, else 1.
int do_pam_passwd_non_interactive(const char* pam_service, const char* username, const char* password);

// Parses one line of the shadow file into a static record (overwritten by
// the next call), or returns null when the line is not a valid entry.
struct spwd* sgetspent(const char* string);

// Picks a free subordinate-UID range for a new user. 0 with both outputs
// set, or -1 after a message.
int find_new_sub_uids(uid_t* range_start, unsigned long* range_count);

// Removes everything below `root` and, with `remove_root`, `root` itself.
// Never follows symbolic links and never enters another file system.
// 0 or -1 with errno set.
int remove_tree(const char* root, bool remove_root);

// Writes `date` (seconds since the epoch) as "YYYY-MM-DD" in UTC, or "never"
// when negative, into `buf` of `size` bytes, always zero-terminated.
void date_to_str(size_t size, char* buf, long date);

#ifdef __cplusplus
}
#endif
