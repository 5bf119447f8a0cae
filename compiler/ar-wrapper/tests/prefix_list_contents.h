// The directories of a prefix list, for comparing in tests.
#pragma once

#include "ar_wrapper/prefix_list.h"

#include <string>
#include <vector>

inline std::vector<std::string> prefix_directories(const tool_prefix_list& list)
{
    std::vector<std::string> directories;
    for (const prefix_entry* entry = list.head; entry != nullptr; entry = entry->next)
        directories.emplace_back(entry->directory);
    return directories;
}
