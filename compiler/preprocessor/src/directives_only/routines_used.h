// Routines of the directive and macro-expansion code that directives-only
// processing calls.
#pragma once

#include "directives/directives.h"
#include "preprocessor/macros.h"
