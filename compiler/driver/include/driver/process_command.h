// Turning the decoded command line into the run state.
#pragma once

#include <cstddef>

struct decoded_option;

// The array and count may be replaced by the language hook.
void process_command(std::size_t* count, decoded_option** options);
void language_driver_hook(decoded_option** options, std::size_t* count, std::size_t* added_library_count);
int language_pre_link_hook();
