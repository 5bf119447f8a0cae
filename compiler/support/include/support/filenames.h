// Comparing, hashing and taking apart file names ('/' is the separator).
#pragma once

#include <cstddef>
#include <cstdint>

bool fd_is_open(int descriptor);

int filename_compare(const char* a, const char* b);
int filename_compare_n(const char* a, const char* b, std::size_t count);
bool filename_same_text(const char* a, const char* b);
// Folds case and '\\' to '/', so names that compare equal hash equal.
std::uint32_t filename_hash_value(const char* name);
// Both names resolved through real_path_dup compare as the same text.
bool same_canonical_filename(const char* a, const char* b);

// Pointer just after the last '/', or the path itself.
const char* path_basename(const char* path);
const char* path_basename_posix(const char* path);
// '/' and '\\' both separate, after an optional drive letter and ':'.
const char* path_basename_dos(const char* path);

// New copy (C library strdup) of the resolved path, or of the name itself.
char* real_path_dup(const char* name);

// The current directory (cached for the process, never to be freed), or null
// with errno set; a failure is remembered and repeated.
const char* get_working_directory();
