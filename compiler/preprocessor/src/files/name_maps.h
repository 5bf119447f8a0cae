// Header name maps: per-directory files "header.tov" that map header names
// to file names.
#pragma once

#include "preprocessor/include_file.h"

// The mapped path (a heap text) of the name in the directory, or of its
// tail in the directory's subdirectories, or null.
char* map_header_name(cpp_engine* engine, search_dir* directory, const char* name);
// Reads the directory's map into the table storage; a map that cannot be
// opened is empty.
void read_name_map(cpp_engine* engine, search_dir* directory);
