// The front end's record of one run: what the options asked for, the
// operands and the destination form chosen from them.
#pragma once
#include "install/copy_options.h"

#include <fcntl.h>

struct install_command {
    copy_options co;
    bool make_backups = false;
    const char* backup_method = nullptr;
    const char* suffix = nullptr;
    const char* mode_text = nullptr;
    const char* target_dir = nullptr;
    bool no_target_dir = false;
    bool make_leading = false;
    bool strip_program_given = false;

    char** operands = nullptr;
    int n_operands = 0;
    int target_dirfd = AT_FDCWD;
};

// Reads the options into the record and the program's settings; leaves
// the operands to the caller.
void read_install_options(install_command& cmd, int argc, char** argv);
