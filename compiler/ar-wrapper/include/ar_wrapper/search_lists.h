// The directories a wrapper run searches, derived from where the program is.
#pragma once

#include "ar_wrapper/prefix_list.h"

struct wrapper_search_lists {
    tool_prefix_list targets;  // searched for the plug-in, and first for the tool
    tool_prefix_list paths;    // from PATH
    char* library_directory = nullptr;
    char* private_programs_directory = nullptr;  // with the triple and version added

    wrapper_search_lists() = default;
    wrapper_search_lists(const wrapper_search_lists&) = delete;
    wrapper_search_lists& operator=(const wrapper_search_lists&) = delete;
    ~wrapper_search_lists();
};

// Relocates the configured directories to program_path and fills the lists.
void build_search_lists(const char* program_path, wrapper_search_lists* lists);
// Puts directory first in both lists.
void add_prefix_directory(wrapper_search_lists* lists, const char* directory);
