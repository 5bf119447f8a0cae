// Reading the tokens of a pattern, outside and inside bracket expressions.
#pragma once

#include "automaton.h"
#include "pattern_input.h"

#include <cstdint>

// Fill the token at the read position; return its length in bytes.
std::int64_t pattern_peek_token(automaton_node& token, const pattern_input& input, std::uint64_t syntax);
std::int64_t pattern_peek_bracket_token(automaton_node& token, const pattern_input& input, std::uint64_t syntax);

// Peek and consume.
inline void pattern_fetch_token(automaton_node& token, pattern_input& input, std::uint64_t syntax)
{
    input.read_index += pattern_peek_token(token, input, syntax);
}

// Whether a byte is a word character in the pattern's sense.
bool pattern_byte_is_word(const pattern_input& input, std::int64_t index);
