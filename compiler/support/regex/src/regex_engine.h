// Engine internals shared by the compiler, the first-byte map, the matcher
// and the public operations.
#ifndef TARVEL_SUPPORT_REGEX_ENGINE_H
#define TARVEL_SUPPORT_REGEX_ENGINE_H

#include "support/regex.h"

#include <cstddef>
#include <cstdint>

// Syntax options used by the compile operations that take none of their own.
extern std::uint64_t regex_syntax_options;

// Failure points a stack may hold, in units of 19 items: a doubling is
// refused once the room exceeds regex_max_failures x 19 items.
inline constexpr std::size_t regex_max_failures = 4000;

// Largest program the compiler builds.
inline constexpr std::size_t regex_max_program_bytes = 65536;

// 1 for every byte the C library's isalnum accepts and for "_"; filled on
// first use and never changed.
const unsigned char* regex_word_table();

// Compiles `length` pattern bytes into `pattern`, whose byte_map,
// no_subexpressions and anchors_at_newline the caller has set. Returns 0 or
// an error code.
int regex_compile_program(const unsigned char* bytes, std::size_t length, std::uint64_t syntax, regex_pattern* pattern);

// Adds the range from `start` to the byte at `*cursor` to `bitmap` (32 bytes),
// each value translated through `byte_map`. Advances the cursor; returns 0 or
// REG_ERANGE.
int regex_compile_range(unsigned start, const unsigned char** cursor, const unsigned char* end,
                        const unsigned char* byte_map, std::uint64_t syntax, unsigned char* bitmap);

// Fills the pattern's first-byte map; 0, or -2 when its stack may not grow.
int regex_build_first_byte_map(regex_pattern* pattern);

// Matches at exactly `position`; the length of the match, -1 or -2.
int regex_match_internal(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                         int position, match_registers* registers, int stop);

#endif
