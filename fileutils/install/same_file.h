// Whether copying a source onto an existing destination is safe.
#pragma once
#include <sys/stat.h>

struct copy_options;

enum same_file_verdict {
    SAME_FILE_REFUSED,      // reported by the caller
    SAME_FILE_ACCEPTED,     // go on copying
    SAME_FILE_DONE,         // nothing to do: success
    SAME_FILE_DONE_FAILED,  // nothing to do: failure without a message
};

same_file_verdict same_file_check(const char* src_name, const struct stat* src_status, int dst_dirfd,
                                  const char* dst_relname, const struct stat* dst_status, const copy_options* co);
