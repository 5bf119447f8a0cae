// Priority and flags of every operator code of the expression parser.
#pragma once

#include "expressions/expressions.h"

// The bits combine in operator_traits::flags. OP_LEFT_ASSOCIATIVE makes an incoming operator count
// as one priority lower, so an equal operator already on the stack is applied first.
enum operator_flag : unsigned char {
    OP_NO_LEFT_OPERAND = 1,  // unary operators and "("
    OP_LEFT_ASSOCIATIVE = 2,
    OP_CHECK_PROMOTION = 4,  // warn when promotion changes an operand's sign
};

// A higher priority binds tighter. An entry of priority 0 on the stack is never reduced, since no
// incoming operator counts as less than 0.
struct operator_traits {
    unsigned char priority;
    unsigned char flags;
};

inline constexpr int EXPR_OPERATOR_CODES = EXPR_UNARY_MINUS + 1;

// The operator code is the index, so the rows must stay in the order of the codes. The priority 1
// of "(" lies above ")" and the end of the expression but below the other operators: an incoming
// "," counts as 3 and stops at it, while ")" counts as 0 and reaches it.
inline constexpr operator_traits operator_table[EXPR_OPERATOR_CODES] = {
    {0, 0},                                          // "="
    {16, OP_NO_LEFT_OPERAND},                        // "!"
    {12, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // ">"
    {12, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "<"
    {14, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "+"
    {14, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "-"
    {15, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "*"
    {15, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "/"
    {15, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "%"
    {9, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},   // "&"
    {7, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},   // "|"
    {8, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},   // "^"
    {13, OP_LEFT_ASSOCIATIVE},                       // ">>"
    {13, OP_LEFT_ASSOCIATIVE},                       // "<<"
    {16, OP_NO_LEFT_OPERAND},                        // "~"
    {6, OP_LEFT_ASSOCIATIVE},                        // "&&"
    {5, OP_LEFT_ASSOCIATIVE},                        // "||"
    {4, 0},                                          // "?"
    {4, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},   // ":"
    {4, OP_LEFT_ASSOCIATIVE},                        // ","
    {1, OP_NO_LEFT_OPERAND},                         // "("
    {0, 0},                                          // ")"
    {0, 0},                                          // end of expression
    {11, OP_LEFT_ASSOCIATIVE},                       // "=="
    {11, OP_LEFT_ASSOCIATIVE},                       // "!="
    {12, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // ">="
    {12, OP_LEFT_ASSOCIATIVE | OP_CHECK_PROMOTION},  // "<="
    {16, OP_NO_LEFT_OPERAND},                        // unary plus
    {16, OP_NO_LEFT_OPERAND},                        // unary minus
};
// Spot checks that the token codes still match the row numbers; a token inserted among them would
// shift the rows.
static_assert(CPP_LESS_EQ == 26 && CPP_EOF == 22 && CPP_OPEN_PAREN == 20);
