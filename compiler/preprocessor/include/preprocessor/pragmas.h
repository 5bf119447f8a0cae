// Registered pragmas: run-now handlers and the pragmas handed to the client
// as tokens, each at the top level or in a namespace.
#pragma once

#include "preprocessor/engine.h"

#include <cstdint>

using pragma_handler = void (*)(cpp_engine*);

struct pragma_entry {
    pragma_entry* next;  // next entry of the same list
    ident_node* node;    // name of the pragma or namespace
    unsigned char is_namespace;
    unsigned char is_internal;  // registered by the engine itself
    unsigned char is_deferred;
    unsigned char allow_expansion;  // namespace: the next word may expand; pragma: the rest of the line
    union {
        pragma_handler handler;  // run-now pragma
        pragma_entry* space;     // a namespace's entries
        std::uint32_t ident;     // the client's number of a deferred pragma
    } u;
};

void cpp_add_pragma_handler(cpp_engine* engine, const char* space, const char* name, pragma_handler handler,
                            bool allow_expansion);
// The pragma's line is handed out as a PRAGMA token carrying ident, its
// tokens and a PRAGMA_EOL.
void cpp_add_deferred_pragma(cpp_engine* engine, const char* space, const char* name, std::uint32_t ident,
                             bool allow_expansion, bool allow_name_expansion);
