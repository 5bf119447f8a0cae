// Controlling expressions of "#if" and "#elif": an operator-precedence parser
// over the macro-expanded tokens of the directive line.
#pragma once

#include "preprocessor/engine.h"
#include "preprocessor/pp_integer.h"

// One entry of the operator stack; entry 0 holds the end-of-expression code.
struct expr_operator {
    const pp_token* token;  // the operator's token, for messages
    pp_integer value;       // the operand to the right of the operator once known
    location_t location;    // of the operand, else of the operator
    int op;                 // the operator code: a token kind, or a unary plus or minus
};
using expr_op = expr_operator;

inline constexpr int EXPR_UNARY_PLUS = 27;
inline constexpr int EXPR_UNARY_MINUS = 28;

// The stack lives as long as the engine: made at creation, freed at release.
void _cpp_init_expression_stack(cpp_engine* engine);
void _cpp_free_expression_stack(cpp_engine* engine);
// Grows the full stack and returns the first entry past the old ones.
expr_operator* _cpp_expand_expression_stack(cpp_engine* engine);

// Evaluates the rest of the directive line; is_if names "#if", else "#elif",
// in messages. False after a syntax error, which has been reported.
bool _cpp_evaluate_condition(cpp_engine* engine, bool is_if);
