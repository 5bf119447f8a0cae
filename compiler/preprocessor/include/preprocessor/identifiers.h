// The identifier table: every identifier the engine sees is interned once;
// equal bytes give the same node.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>

using cpp_identifier_callback = int (*)(cpp_engine*, ident_node*, void* data);

// The node of the text, inserted when new.
ident_node* cpp_lookup(cpp_engine* engine, const unsigned char* text, std::size_t length);
// 1 when the name exists and is a macro (user or built-in); never inserts.
int cpp_defined(cpp_engine* engine, const unsigned char* text, std::size_t length);
// Every node in the pool's slot order, until the callback returns 0.
void cpp_forall_identifiers(cpp_engine* engine, cpp_identifier_callback callback, void* data);
// The word of the C++ named operator with that token kind, or null.
const char* cpp_named_operator_word(pp_token_kind kind);
