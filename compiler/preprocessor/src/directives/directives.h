// Running directive lines: recognition, the checks shared by all
// directives, their operands, and running text as a directive.
#pragma once

#include "preprocessor/directives.h"

#include <cstddef>

// Called after a "#" that starts a line; 0 when the line is ordinary text
// after all (the "#" of assembler, directives in preprocessed input).
int _cpp_run_directive_line(cpp_engine* engine, bool indented);
// Directive mode on, comments off, a PADDING result, the location set.
void start_directive(cpp_engine* engine);
void close_directive(cpp_engine* engine, bool skip_rest);
void exec_directive_text(cpp_engine* engine, unsigned row, const char* text, std::size_t length);

// Pops every macro context and reads the line up to its EOF.
void skip_rest_of_line(cpp_engine* engine);
// The extra-tokens complaint about the rest of the directive's line.
void check_eol(cpp_engine* engine, bool expand);
void check_eol_reason(cpp_engine* engine, bool expand, cpp_warning_reason reason);
// The token the lexer handed out last, or null.
const pp_token* last_lexed_token(cpp_engine* engine);
// The last token the lexer produced was the EOF of the line.
bool last_token_was_eof(cpp_engine* engine);

ident_node* read_macro_name(cpp_engine* engine, bool for_define_or_undef);
// The file named by the directive's operand (heap text), or null after an
// error. comments may be null; a non-null result there is heap memory.
char* read_header_operand(cpp_engine* engine, bool* angled, const pp_token*** comments, location_t* location);
char* join_angle_header_tokens(cpp_engine* engine);

// The current buffer is the main file and no chain was searched for it.
bool in_main_source_file(cpp_engine* engine);

// Interns the directive names and marks their nodes with their rows.
void register_directive_names(cpp_engine* engine);
// "NAME VALUE" run as a definition.
void _cpp_define_internal(cpp_engine* engine, const char* text);
void run_assertion_text(cpp_engine* engine, const char* text, unsigned row);

void directive_define(cpp_engine* engine);
void directive_undef(cpp_engine* engine);
void directive_include(cpp_engine* engine);
void directive_import(cpp_engine* engine);
void directive_include_next(cpp_engine* engine);
void directive_error(cpp_engine* engine);
void directive_warning(cpp_engine* engine);
void directive_ident(cpp_engine* engine);
