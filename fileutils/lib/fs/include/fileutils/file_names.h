// Taking file names apart and joining them; "/" is the only separator.
#pragma once
#include <cstddef>

// Start of the last component (trailing slashes belong to it).
char* last_name_component(const char* name);
// Length without trailing slashes, but at least 1 for a non-empty component.
size_t last_component_length(const char* component);
// Length of the directory part, never below 1 for an absolute name.
size_t parent_dir_length(const char* name);
// The directory part as a new string ("." when empty); null on ENOMEM.
char* parent_dir_copy(const char* name);
char* parent_dir_or_die(const char* name);
// dir and file joined with at most one slash; *file_in_result (when
// asked) points to where file begins in the result. Null on ENOMEM.
char* path_join(const char* dir, const char* file, char** file_in_result);
char* path_join_or_die(const char* dir, const char* file, char** file_in_result);
// Whether the two names are one directory entry: equal last components in
// the same directory. Ends the program when a parent cannot be examined.
bool same_file_name_at(int first_dirfd, const char* first, int second_dirfd, const char* second);
bool same_file_name(const char* first, const char* second);
