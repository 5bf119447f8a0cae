// Unsigned numbers with optional multiplier suffixes ("4k", "1MiB", "2GB").
#pragma once

#include <cstdint>

enum num_parse_result : int {
    NUM_OK = 0,
    NUM_OVERFLOW = 1,
    NUM_BAD_SUFFIX = 2,
    NUM_BAD_SUFFIX_OVERFLOW = 3,
    NUM_INVALID = 4,
};

// allowed_suffixes lists the accepted suffix characters; with "0" among
// them the "KB"/"KD" (1000) and "KiB" (1024) forms are accepted too.
num_parse_result xstrtoumax(const char* text, char** end, int base, uintmax_t* value, const char* allowed_suffixes);
