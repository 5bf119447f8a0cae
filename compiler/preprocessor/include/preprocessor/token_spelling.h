// Turning tokens back into text: kind names, spellings for messages,
// stringification and output, token equality, and whether two tokens
// printed side by side would lex differently.
#pragma once

#include "preprocessor/pp_token.h"

#include <cstddef>
#include <cstdio>

struct cpp_engine;

// The spelling category of a token kind (operator, identifier, literal, none).
spelling_category cpp_token_spelling_category(pp_token_kind kind);
// The digraph spelling of "#", "##", "[", "]", "{", "}"; null for other kinds.
const char* cpp_digraph_spelling(pp_token_kind kind);
// The text of the kind table: an operator's spelling or a kind's name.
const char* cpp_token_kind_text(pp_token_kind kind);
// The digraph spelling with TF_DIGRAPH, the operator word with TF_NAMED_OP,
// else the text of the kind table.
const char* cpp_token_kind_name(pp_token_kind kind, unsigned flags);

// An upper bound of the length of the token's spelling.
unsigned cpp_token_length(const pp_token* token);
// Writes the spelling (no NUL) and returns its end; for_string spells
// identifiers exactly as written. A token of no spelling category is an
// internal error and writes nothing.
unsigned char* cpp_write_token_spelling(cpp_engine* engine, const pp_token* token, unsigned char* buffer,
                                        bool for_string);
// The NUL-terminated spelling in the engine's unaligned pool.
unsigned char* cpp_token_text(cpp_engine* engine, const pp_token* token);
// Writes the token as output text; a header name between double quotes.
void cpp_print_token(const pp_token* token, std::FILE* stream);

// The rest of the current line, macro-expanded, then a newline.
void cpp_print_line(cpp_engine* engine, std::FILE* stream);
// The rest of the current line, macro-expanded, as heap text the caller
// frees; with a directive name it begins with "#", the name and a space.
char* cpp_line_to_text(cpp_engine* engine, const char* directive_name);

int cpp_tokens_equal(const pp_token* a, const pp_token* b);
// 1 when the token is a NAME spelled as text.
int cpp_token_is_word(const pp_token* token, const char* text);
// Nonzero when first and second printed without a space would lex differently.
int cpp_tokens_would_paste(cpp_engine* engine, const pp_token* first, const pp_token* second);

// Writes the 10-character escape of the UTF-8 character at text; returns the
// number of bytes it used. An ill-formed sequence is an internal error.
int utf8_to_ucn(unsigned char* buffer, const unsigned char* text);
// The node's name with every non-ASCII character as an escape; returns the end.
unsigned char* cpp_spell_identifier_ucns(unsigned char* buffer, const ident_node* node);
