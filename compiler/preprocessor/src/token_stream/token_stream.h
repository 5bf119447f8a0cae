// The token source below macro expansion: replays tokens lexed ahead, lexes
// new ones, and handles what starts a line.
#pragma once

#include "preprocessor/token_stream.h"

pp_token* _cpp_lex_token(cpp_engine* engine);
// The next token of the runs: a replayed one or a newly lexed one.
pp_token* next_lexed_token(cpp_engine* engine);
// The first token of a line is a module word: makes the line a module
// control line when it is one.
void check_module_control_line(cpp_engine* engine, pp_token* first);
unsigned _cpp_remaining_tokens_num_in_context(const macro_context* context);
