// Routines of the directive, macro and built-in code that traditional mode
// calls.
#pragma once

#include "builtins/builtins.h"
#include "directives/directives.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"
