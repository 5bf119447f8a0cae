// Routines of the directive and macro-expansion code that traditional mode
// calls.
#pragma once

#include "builtins/builtins.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"
#include "preprocessor/engine.h"

int _cpp_run_directive_line(cpp_engine* engine, bool indented);
