// The engine's dependency record, for the client and the include code.
#pragma once

#include "preprocessor/engine.h"

// The record, created on the first call when dependency output is on;
// otherwise null until something else created it.
deps_state* cpp_get_dependency_record(cpp_engine* engine);
