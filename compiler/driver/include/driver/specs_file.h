// Reading specs files.
#pragma once

const char* skip_spec_whitespace(const char* position);
// Reads one specs file; every error is fatal.
void load_specs_file(const char* file_name, bool main_file, bool user_set);
