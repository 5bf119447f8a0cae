// The macro layer's public interface: the macro-expanding token source every
// consumer reads, and the client's operations on definitions.
#pragma once

#include "preprocessor/engine.h"
#include "preprocessor/macro_def.h"

// The next fully expanded token (padding and EOF included).
const pp_token* cpp_next_token(cpp_engine* engine);
// The next expanded token that is not padding.
const pp_token* cpp_next_non_padding_token(cpp_engine* engine);
// The same, and the token's virtual location.
const pp_token* cpp_next_token_with_location(cpp_engine* engine, location_t* location);
// Reads and drops every token until the current buffer ends.
void cpp_scan_to_end(cpp_engine* engine);
// The innermost expansion comes from a built-in or a system-header macro.
bool cpp_in_system_macro(cpp_engine* engine);

// Every identifier becomes a plain name.
void cpp_undefine_all(cpp_engine* engine);
// The client finishes the definition through lazy_macro before its first use.
void cpp_set_lazy_definition(cpp_engine* engine, ident_node* node, unsigned cookie);
// Asks deferred_macro for the node's definition and installs the answer.
macro_def* cpp_resolve_deferred_macro(cpp_engine* engine, ident_node* node, location_t location);

// The definition rendered as "NAME(params) body", in a buffer of the engine
// that the next call reuses.
const unsigned char* cpp_macro_text(cpp_engine* engine, ident_node* node, const macro_def* macro);
// The same for the node's current definition, completed first; null when a
// deferred definition gives nothing.
const unsigned char* cpp_macro_definition_text(cpp_engine* engine, ident_node* node);
