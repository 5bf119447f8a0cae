// What the directives call of macro definition, macro expansion, token
// output and conditional expressions.
#pragma once

#include "expressions/expressions.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"
#include "preprocessor/macros.h"
