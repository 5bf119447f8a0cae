// The seen-file table: size, digest and once-only flag of every file entered
// while a precompiled header was produced, stored with it and loaded back
// (one table per process) so that later includes can be checked against it.
// The binary form is the host's own: not meant to move between hosts.
#pragma once

#include "preprocessor/engine.h"

#include <cstdio>

// False when a file could not be read or the table not written completely.
bool _cpp_write_file_entries(cpp_engine* engine, std::FILE* stream);
// False, with no table installed, for a short or malformed table.
bool _cpp_load_file_entries(cpp_engine* engine, std::FILE* stream);
