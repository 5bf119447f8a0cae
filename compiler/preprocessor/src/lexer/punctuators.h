// Operators and punctuators, digraphs included.
#pragma once

#include "preprocessor/engine.h"

// Lexes the operator that starts with c (already read) into token.
void lex_punctuator(cpp_engine* engine, pp_token* token, unsigned char c);
bool is_punctuator_start(unsigned char c);
