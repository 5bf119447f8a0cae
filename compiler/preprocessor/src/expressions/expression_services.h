// What conditional expressions call of assertions.
#pragma once

#include "preprocessor/engine.h"

// For "#pred" or "#pred(answer)"; true when reading failed.
bool test_assertion(cpp_engine* engine, int* value);
