// A way back to the starting working directory while directories are
// entered one by one: a descriptor of it, or a worker child process.
#pragma once
#include <sys/types.h>

enum savewd_phase {
    SAVEWD_FRESH = 0,
    SAVEWD_HAVE_FD = 1,
    SAVEWD_CHANGED = 2,
    SAVEWD_FORKING = 3,
    SAVEWD_FAILED = 4,
    SAVEWD_DONE = 5,
};

struct savewd_record {
    savewd_phase phase;
    union {
        int dir_fd;
        int saved_errno;
        pid_t child;
    } val;
};

enum savewd_chdir_options {
    SAVEWD_CHDIR_NOFOLLOW = 1,
    SAVEWD_CHDIR_SKIP_READABLE = 2
};

void savewd_reset(savewd_record* wd);
int savewd_error(const savewd_record* wd);
// 0, -1 (errno) or -2 (the work went to a child; the parent skips it).
// open_result, when given, receives the descriptor and errno of the open.
int savewd_chdir(savewd_record* wd, const char* dir, int options, int open_result[2]);
int savewd_restore(savewd_record* wd, int status);
void savewd_finish(savewd_record* wd);
using savewd_action = int (*)(char* name, savewd_record* wd, void* argument);
int savewd_for_each_file(int count, char** names, savewd_action action, void* argument);
