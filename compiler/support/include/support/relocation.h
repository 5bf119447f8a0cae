// Translating a configured directory so that it stands to the running program
// as it stood to the configured directory of programs.
#pragma once

// New text (C library malloc) or null when no relocation applies; the
// program path is resolved through symbolic links.
char* relocate_prefix(const char* program, const char* bin_directory, const char* directory);
// The same without resolving symbolic links.
char* relocate_prefix_no_links(const char* program, const char* bin_directory, const char* directory);
char* relocate_prefix_common(const char* program, const char* bin_directory, const char* directory, bool resolve_links);

// Null-terminated list of new texts, one per component (each keeps the '/'
// run that follows it), and their count; null for an empty path.
char** split_path_components(const char* path, int* count);
