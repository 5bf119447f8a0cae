// Ordered lists of directories in which the wrappers look for files.
#pragma once

struct prefix_entry {
    char* directory;  // owned copy, as a rule ending in "/"
    prefix_entry* next;
};

// An empty list has a null head and a longest length of 0. The longest
// length only grows: it is at least the length of every directory added.
// The entries go with the list.
struct tool_prefix_list {
    prefix_entry* head = nullptr;
    int longest_length = 0;

    tool_prefix_list() = default;
    tool_prefix_list(const tool_prefix_list&) = delete;
    tool_prefix_list& operator=(const tool_prefix_list&) = delete;
    ~tool_prefix_list();
};

// Switches the trace of find_on_prefixes and split_path_prefixes (on
// standard error); off at start.
void set_find_debug(bool on);
bool find_debug_enabled();

// Adds a copy of directory at the front or at the end of the list.
void add_prefix_entry(tool_prefix_list* list, const char* directory, bool at_front);
void append_prefix(tool_prefix_list* list, const char* directory);
void prepend_prefix(tool_prefix_list* list, const char* directory);

// Appends each ":"-separated element of text, with a "/" added when it does
// not end in one; an empty element is "./".
void split_path_prefixes(const char* text, tool_prefix_list* list);
// split_path_prefixes on the variable's value; nothing when it is unset.
void env_path_prefixes(const char* variable, tool_prefix_list* list);
