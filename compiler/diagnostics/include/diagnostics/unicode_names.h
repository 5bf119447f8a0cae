// Unicode character names to code points: exact lookup, and the loose
// matching of UAX44-LM2 (case, spaces, underscores and medial hyphens
// ignored) that also yields the properly spelled name.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest name handled; a canonical-name buffer needs one byte more.
inline constexpr size_t UNICODE_NAME_MAX_LENGTH = 88;

// The root of the built-in name tree.
const unsigned char* unicode_name_tree_root();

// The code point of name, or 0xFFFFFFFF when there is none. With a null
// canonical buffer the match is exact; otherwise name must already be in
// canonical loose form and the proper name is written to canonical.
uint32_t unicode_name_lookup(const char* name, size_t length, const unsigned char* tree, char* canonical);

// Loose lookup of a name as written (UAX44-LM2); canonical receives the
// proper name (UNICODE_NAME_MAX_LENGTH + 1 bytes).
uint32_t _cpp_uname2c_uax44_lm2(const char* name, size_t length, char* canonical);
