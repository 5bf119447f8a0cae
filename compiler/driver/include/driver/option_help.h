// The option-table help printer behind --help=<classes> for compiler
// languages: class parsing, section headings and the wrapped option lines.
#pragma once

#include <cstdint>

struct option_values;

void handle_help_argument(option_values* values, std::uint32_t language_mask, const char* text);
void print_specific_help(std::uint32_t include_flags, std::uint32_t exclude_flags, std::uint32_t any_flags,
                         option_values* values, std::uint32_t language_mask);
void print_filtered_option_help(std::uint32_t include_flags, std::uint32_t exclude_flags, std::uint32_t any_flags,
                                int columns, option_values* values, std::uint32_t language_mask);
