// Bracket expressions: the members of "[...]" as a 256-bit map.
#ifndef TARVEL_SUPPORT_REGEX_BRACKET_EXPRESSION_H
#define TARVEL_SUPPORT_REGEX_BRACKET_EXPRESSION_H

#include <cstdint>

struct bracket_expression {
    bool negated = false;
    unsigned char bitmap[32] = {};
};

// Reads a bracket expression from `*cursor` (just after the "[") and leaves
// the cursor after its closing "]". Returns 0 or an error code.
int compile_bracket_expression(const unsigned char** cursor, const unsigned char* end, const unsigned char* byte_map,
                               std::uint64_t syntax, bracket_expression* result);

#endif
