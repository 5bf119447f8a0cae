// What built-in macros call of directives and pragmas.
#pragma once

#include "preprocessor/engine.h"

// The tokens up to ">" as one header name (heap text).
char* join_angle_header_tokens(cpp_engine* engine);
// For "_Pragma" met outside a directive; false after reporting a bad operand.
bool handle_pragma_operator(cpp_engine* engine, location_t location);
