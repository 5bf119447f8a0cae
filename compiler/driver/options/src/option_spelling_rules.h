// Alternative prefixes of option spellings ("-Wno-", "--machine=", ...), in
// the order the decoder tries them; spelling hints walk the same table.
#pragma once

#include <cstddef>

struct spelling_rule {
    const char* prefix;
    const char* second;  // prefix of the next element, for two-element rules
    const char* replacement;
    bool needs_character;
    bool negative;
};

extern const spelling_rule option_spelling_rules[];
extern const std::size_t option_spelling_rule_count;
