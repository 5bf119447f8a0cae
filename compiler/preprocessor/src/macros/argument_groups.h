// Parenthesized groups of an argument being pre-expanded that a nested
// invocation's argument collection can pass over at once: without them,
// f(f(f(...))) reads every inner token again at every level.
#pragma once

#include "macros/macro_expansion.h"

// For each "(" of the tokens, the distance to its ")" when every token
// between reads back unchanged while arguments are collected (no end of
// input, directive, deferred pragma, comment or paste operand); else 0.
// Null when the tokens are too few to be worth it or hold no group; the
// caller frees the array.
std::uint32_t* find_plain_groups(const pp_token* const* tokens, unsigned count);

// The known groups of the tokens of the argument: its own (found now when
// worth it) or its lender's.
void note_argument_groups(macro_arg* arg);

// After a "(" read from the slot of the current context: when the group it
// opens is plain and no macro is being expanded (so no name in it comes
// back marked as not to expand), the context moves on to the group's ")".
// The number of tokens passed over.
unsigned pass_plain_group(cpp_engine* engine, const pp_token** slot);
