// Stand-in for the account tools' subordinate-ID database: "name:first:count"
// lines, by default "/etc/subuid".
#pragma once

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// The first ID of `count` consecutive IDs within [min, max] that no entry of
// the database uses, or (uid_t)-1 when there is none.
uid_t sub_uid_find_free_range(uid_t min, uid_t max, unsigned long count);

// Reads the database from `path` from now on.
void sub_uid_set_file(const char* path);

#ifdef __cplusplus
}
#endif
