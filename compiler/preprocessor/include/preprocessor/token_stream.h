// Peeking at tokens ahead and taking temporary token slots.
#pragma once

#include "preprocessor/engine.h"

// The token index places ahead (0: the next one) without consuming it,
// looking through the pending macro contexts first.
const pp_token* cpp_look_ahead(cpp_engine* engine, int index);
// A fresh slot at the current position that keeps the tokens lexed ahead;
// it has the previous token's location.
pp_token* cpp_temp_token(cpp_engine* engine);
