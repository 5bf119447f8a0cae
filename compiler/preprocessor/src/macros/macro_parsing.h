// The steps of parsing a definition, shared by its files.
#pragma once

#include "preprocessor/engine.h"

struct parameter_list {
    unsigned count;
    bool variadic;
};

// Reads the parameter list after "(" up to its ")"; the parameters are
// saved (restore them with restore_macro_parameters (count) either way).
bool parse_macro_parameters(cpp_engine* engine, parameter_list* list);
