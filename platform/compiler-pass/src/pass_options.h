// Decoding the pass's command line with the option machinery: each option is
// acted on (the preprocessor's, the diagnostics', the outputs), translated
// for the code generator, dropped on purpose, or refused with an error.
#pragma once

#include "pass_settings.h"

#include <cstdint>

struct option_values;

// The language mask of the option table for a pass named name (the last
// component of argv[0]): C++ for "vorncxx", C otherwise, with the common and
// target options.
std::uint32_t pass_language_mask(const char* name);

// Decodes and applies argv into settings and the option values; the
// diagnostics options act on the global diagnostic engine. Problems are
// reported as errors.
void decode_pass_command_line(int argc, char** argv, std::uint32_t language_mask, pass_settings& settings,
                              option_values* values, option_values* was_set);
