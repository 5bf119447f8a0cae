// Routines of the directive and macro-expansion code that directives-only
// processing calls.
#pragma once

#include "preprocessor/engine.h"

int _cpp_run_directive_line(cpp_engine* engine, bool indented);
const pp_token* cpp_next_token_with_location(cpp_engine* engine, location_t* location);
