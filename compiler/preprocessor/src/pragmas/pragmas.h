// "#pragma" lines, the pragma operator and the engine's own pragmas.
#pragma once

#include "preprocessor/pragmas.h"

void directive_pragma(cpp_engine* engine);
pragma_entry* add_pragma_entry(cpp_engine* engine, const char* space, const char* name, bool allow_name_expansion);
// The entry of the node in a list, or null.
pragma_entry* find_pragma_entry(pragma_entry* list, const ident_node* node);
void register_internal_pragmas(cpp_engine* engine);

// For "_Pragma" met outside a directive; false after reporting a bad operand.
bool handle_pragma_operator(cpp_engine* engine, location_t location);
void run_pragma_operator(cpp_engine* engine, const pp_token* string, location_t location);
// "(" string ")" read with expansion, or null.
const pp_token* read_parenthesized_string(cpp_engine* engine);
// The text between the quotes with \\ and \" reduced to their second character;
// its length, when asked, counts null characters kept from the literal.
char* destringize(const pp_token* string, bool add_newline, std::size_t* length = nullptr);

// Pragma names saved as texts across a precompiled-header load.
char** collect_pragma_names(cpp_engine* engine);
void reintern_pragma_names(cpp_engine* engine, char** names);

void pragma_once(cpp_engine* engine);
void pragma_push_macro(cpp_engine* engine);
void pragma_pop_macro(cpp_engine* engine);
void pragma_poison(cpp_engine* engine);
void pragma_system_header(cpp_engine* engine);
void pragma_dependency(cpp_engine* engine);
void pragma_warning(cpp_engine* engine);
void pragma_error(cpp_engine* engine);
// Puts the saved definition back in place of the name's current one.
void cpp_pop_definition(cpp_engine* engine, pushed_macro* saved);
