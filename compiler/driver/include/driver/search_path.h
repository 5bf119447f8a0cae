// Ordered directory lists the driver searches for programs, start files,
// libraries and specs files, and the translation of configured prefixes.
#pragma once

#include <cstddef>

struct search_prefix {
    char* directory;  // normally ends in "/"
    search_prefix* next;
    int machine_suffix_requirement;  // 0 itself and subdirectories, 1 machine only, 2 also target alone
    int priority;                    // PRIORITY_B_OPTION or PRIORITY_LAST
    int os_multilib;
};

struct search_path {
    search_prefix* first = nullptr;
    int longest_prefix_length = 0;
    const char* name = "";
};

enum : int {
    PRIORITY_B_OPTION = 0,
    PRIORITY_LAST = 1
};

extern search_path exec_search_path;
extern search_path startfile_search_path;
extern search_path include_search_path;

void insert_prefix(search_path* path, const char* directory, const char* component, int priority,
                   int machine_suffix_requirement, int os_multilib);
void add_target_system_prefix(const char* directory, const char* component);
void clear_search_path(search_path* path);

using prefix_walk_callback = void* (*)(char* buffer, void* data);
void* walk_prefix_dirs(const search_path* path, bool use_multilibs, std::size_t extra_space,
                       prefix_walk_callback callback, void* data);

enum file_access_mode : int {
    ACCESS_READ = 4,
    ACCESS_EXECUTE = 1
};
// A new text (free) naming the file found, or null.
char* locate_file(const search_path* path, const char* name, int access_mode, bool use_multilibs);
// leading_text "=" dir ":" dir ..., a new text.
char* join_search_dirs(const search_path* path, const char* leading_text, bool check_directories, bool use_multilibs);
bool dir_exists(const char* path, bool linker_rule);

void set_standard_prefix(const char* text, std::size_t length);
const char* standard_prefix();
// Takes ownership of path and returns the translated text.
char* expand_path_key(char* path);
char* relocate_path(const char* path, const char* component);
