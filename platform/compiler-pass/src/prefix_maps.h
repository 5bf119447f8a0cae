// -fmacro-prefix-map=OLD=NEW and -ffile-prefix-map=OLD=NEW: the file names
// __FILE__ and __BASE_FILE__ spell, with a leading OLD replaced by NEW.
#pragma once

#include <string>

// Adds a map from the option's argument "OLD=NEW"; false without "=".
bool add_macro_prefix_map(const std::string& argument);

// The name with the last matching map applied, or null when none matches
// (the engine's remap_file_name hook).
const char* remap_macro_file_name(const char* name);

bool have_macro_prefix_maps();
