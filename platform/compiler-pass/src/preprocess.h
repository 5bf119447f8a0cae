// Preprocessing one input with the system's engine: the engine set up from
// the pass settings, the preprocessed text (or dependency rules, or macro
// dumps) written to a stream, the dependency file written as asked.
#pragma once

#include "pass_settings.h"

#include <cstdio>

struct option_values;
class token_origins;

// Writes the preprocessed text of settings.input to out; false when the
// input could not be read or an output failed (errors are reported). The
// engine stays until release_preprocessor(). With origins, where each token
// written came from is recorded there.
bool preprocess_input(const pass_settings& settings, const option_values* values, std::FILE* out,
                      token_origins* origins = nullptr);

// Frees the engine and line maps of the last input, once the diagnostic
// engine is finished with them.
void release_preprocessor();
