// Set-up and release of the engine's identifier table.
#pragma once

#include "preprocessor/identifiers.h"

// With a null pool the engine creates and owns one of 2^13 slots.
void cpp_init_identifiers(cpp_engine* engine, string_pool* pool);
void cpp_release_identifiers(cpp_engine* engine);
// The pool's node-allocation hook: a zero-filled node from node_obstack.
string_pool_entry* alloc_identifier_node(string_pool* pool);
