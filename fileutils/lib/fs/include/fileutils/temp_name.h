// Temporary names: a run of "X" in a template replaced by random letters
// until a probe succeeds.
#pragma once
#include <cstddef>

enum temp_kind {
    TEMP_KIND_FILE = 0,
    TEMP_KIND_DIR = 1,
    TEMP_KIND_NOCREATE = 2
};

using temp_name_probe = int (*)(char* name, void* argument);

int temp_name_try_len(char* name_template, size_t suffix_length, void* argument, temp_name_probe probe, size_t x_count);
int temp_name_try(char* name_template, size_t suffix_length, void* argument, temp_name_probe probe);
int temp_name_create_len(char* name_template, size_t suffix_length, int open_flags, temp_kind kind, size_t x_count);
int temp_name_create(char* name_template, size_t suffix_length, int open_flags, temp_kind kind);

// The standard probes; the argument points to the int open flags.
int temp_try_open(char* name, void* flags);
int temp_try_mkdir(char* name, void* flags);
int temp_try_lstat(char* name, void* flags);
