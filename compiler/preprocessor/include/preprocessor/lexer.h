// The direct lexer: one token from the cleaned text of the current buffer
// per call. It knows nothing of macros; the token stream and the directives
// call it.
#pragma once

#include "preprocessor/engine.h"

// The slot at cur_token (which advances), filled with the next token.
pp_token* _cpp_scan_token(cpp_engine* engine);

// Interns a name given as NUL-terminated text, with the checks a lexed
// identifier gets (poisoned names, the variadic names, operator names).
ident_node* intern_identifier_text(cpp_engine* engine, const unsigned char* text);

// The comments saved while they were kept as tokens.
using cpp_comment_table = decltype(cpp_engine_internals::comments);
cpp_comment_table* cpp_get_comments(cpp_engine* engine);
