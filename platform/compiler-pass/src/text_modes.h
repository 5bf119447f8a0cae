// Output of the modes that hand out text instead of tokens: directives-only
// processing passes the source text through (with the tokens of module
// control lines), traditional mode gives whole logical lines.
#pragma once

#include "output_lines.h"
#include "token_output.h"

#include "preprocessor/engine.h"

void print_directives_only(cpp_engine* engine, output_lines& lines, token_output& tokens);
void print_traditional(cpp_engine* engine, output_lines& lines);
