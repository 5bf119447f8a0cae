// Applying the operators on the stack whose priority is above an incoming
// operator's.
#pragma once

#include "expressions/expressions.h"

// The new top, or null after a reported error.
expr_operator* reduce_expression_stack(cpp_engine* engine, expr_operator* top, int incoming);
