// Finding the option a command-line text names, and integer arguments.
#pragma once

#include <cstddef>
#include <cstdint>

// The option named by text (an element without its leading "-"): the longest
// matching row valid for the language mask, else a row of another language,
// else an unambiguous abbreviation of a "--" option, else
// option_index_unknown.
std::size_t lookup_option_index(const char* text, std::uint32_t language_mask);

// The value of an integer argument, or -1; error_out (or errno when null)
// receives 0, EINVAL or the conversion's error.
std::int64_t parse_integer_argument(const char* text, int* error_out, bool allow_byte_size);
