// Changing how warning options are reported: -Werror=, -Wno-error= and
// -pedantic-errors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

struct diagnostic_engine;
struct option_handler_set;
struct option_values;

// Gives the warning option the diagnostic kind and, when enable is set,
// switches it on.
void control_warning_option(std::size_t option_index, diagnostic_kind kind, const char* argument, bool enable,
                            location_t location, std::uint32_t language_mask, const option_handler_set* handlers,
                            option_values* values, option_values* was_set, diagnostic_engine* engine);

// The action of -Werror=argument (value 1) and -Wno-error=argument (value 0).
void apply_werror_option(const char* argument, std::int64_t value, std::uint32_t language_mask,
                         const option_handler_set* handlers, option_values* values, option_values* was_set,
                         location_t location, diagnostic_engine* engine);

// The spelling suggestion for a misspelt option name (without its "-"), or
// null; the option machinery asks it for -Werror= names. The driver installs
// its suggester here.
extern const char* (*option_spelling_suggester)(const char* name);
