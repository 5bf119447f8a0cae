// What conditional expressions call of macro expansion, macro definitions
// and assertions.
#pragma once

#include "preprocessor/engine.h"

const pp_token* cpp_next_token_with_location(cpp_engine* engine, location_t* location);
bool _cpp_notify_macro_use(cpp_engine* engine, ident_node* node, location_t location);
// For "#pred" or "#pred(answer)"; true when reading failed.
bool test_assertion(cpp_engine* engine, int* value);
