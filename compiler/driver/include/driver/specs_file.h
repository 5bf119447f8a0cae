// Reading specs files.
#pragma once

const char* skip_spec_whitespace(const char* position);
// Reads one specs file; every error is fatal.
void load_specs_file(const char* file_name, bool main_file, bool user_set);
// Forgets the files being read, whose reading a fatal error cut short: the
// driver's reset.
void forget_specs_files_being_read();
