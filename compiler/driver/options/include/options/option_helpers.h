// Helpers of the common options that the compiler passes use; the driver
// itself does not call them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/location.h"

struct option_values;

// The values record the passes consult for their settings; set by the
// program that owns it.
extern option_values* global_options;

std::size_t debug_format_count(std::uint32_t mask);
// "none", or the names of the mask's formats separated by spaces; the text
// lives in a fixed buffer overwritten by the next call.
const char* debug_formats_text(std::uint32_t mask);
bool btf_debug_requested();
bool codeview_debug_requested();
bool ctf_debug_requested();
bool dwarf_debug_requested(const option_values* values);
bool ctf_or_btf_debug_requested();

// Parses an -femit-struct-debug-detailed= argument into the values record.
void parse_struct_debug_detailed(option_values* values, const char* argument, location_t location);

// The extension of a file name when it has 1 to 3 characters: the name is
// cut before the dot and the extension returned; otherwise null and no cut.
char* cut_short_extension(char* name);
// The base name of a path (after its last "/") and the length of its stem
// (the base name without a final extension).
const char* base_name_and_stem(const char* path, std::size_t* stem_length);

// The sanitizer mask of a sanitizer attribute's comma-separated names.
std::uint32_t parse_sanitizer_attribute_list(const char* text, location_t location);

// True when the fast-math group is fully in effect.
bool fast_math_in_effect(const option_values* values);
