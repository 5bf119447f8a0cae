// The operands of a controlling expression: numbers, character constants,
// names, "defined" and assertion tests.
#pragma once

#include "expressions/expressions.h"

// Reads the directive's expanded tokens; one token can be given back.
struct expression_reader {
    cpp_engine* engine;
    const pp_token* held;
    location_t held_location;
};

const pp_token* read_expression_token(expression_reader* reader, location_t* location);
void give_back_expression_token(expression_reader* reader, const pp_token* token, location_t location);

// The value of an operand token; reads further tokens for "defined".
pp_integer evaluate_operand(expression_reader* reader, const pp_token* token, location_t location);
