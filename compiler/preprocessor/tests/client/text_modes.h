// Output of directives-only processing: the source text passed through,
// with the tokens of module control lines.
#pragma once

#include "output_lines.h"
#include "token_output.h"

#include "preprocessor/engine.h"

void print_directives_only(cpp_engine* engine, output_lines& lines, token_output& tokens);
