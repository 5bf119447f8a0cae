// Mode operands as for changing a file's mode: octal or symbolic clauses,
// compiled once and applied to any starting mode.
#pragma once
#include <sys/types.h>

enum mode_edit_kind : unsigned char {
    MODE_EDIT_END = 0,
    MODE_EDIT_SET = 1,
    MODE_EDIT_X_IF_ANY_X = 2,
    MODE_EDIT_COPY = 3,
};

struct mode_edit {
    char action;
    mode_edit_kind kind;
    mode_t who_bits;
    mode_t perm_bits;
    mode_t named_bits;
};

// A heap array ended by MODE_EDIT_END, or null for an invalid operand.
mode_edit* mode_parse(const char* operand);
mode_edit* mode_from_file(const char* reference);
mode_t mode_apply(mode_t old_mode, bool is_directory, mode_t umask_value, const mode_edit* edits, mode_t* named_bits);
// Ten letters, a blank and a NUL into a buffer of at least 12 bytes.
void mode_letters(mode_t mode, char* buffer);
void stat_mode_letters(const struct stat* status, char* buffer);
