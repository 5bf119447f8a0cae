// What built-in macros call of macro expansion, the lexer, directives and
// pragmas.
#pragma once

#include "diagnostics/line_map.h"
#include "preprocessor/engine.h"

const pp_token* cpp_next_token(cpp_engine* engine);
void push_token_context(cpp_engine* engine, ident_node* macro, const pp_token* tokens, unsigned count);
// The context owns storage; locations (parallel to tokens) is freed with it.
void push_tracked_context(cpp_engine* engine, ident_node* macro, pool_buffer* storage, location_t* locations,
                          const pp_token** tokens, unsigned count);
void tokens_buff_add_token(pool_buffer* storage, location_t* locations, const pp_token* token,
                           location_t location, location_t definition_location, const macro_line_map* map,
                           unsigned index);

pp_token* _cpp_scan_token(cpp_engine* engine);

// The tokens up to ">" as one header name (heap text).
char* join_angle_header_tokens(cpp_engine* engine);
// For "_Pragma" met outside a directive; false after reporting a bad operand.
bool handle_pragma_operator(cpp_engine* engine, location_t location);
