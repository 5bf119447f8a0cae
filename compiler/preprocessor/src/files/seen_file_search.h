// Searching the process's seen-file table for a file's contents.
#pragma once

#include "preprocessor/include_file.h"

bool seen_file_table_loaded();
// Some entry of the loaded table is once-only.
bool seen_file_table_has_once_only();
// An entry with the file's size and digest; unless check_included, only a
// once-only one matches. The file's text must have been read.
bool seen_file_table_matches(const include_file* file, bool check_included);
