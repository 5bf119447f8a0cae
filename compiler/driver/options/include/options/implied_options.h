// Options that enable other options unless the user set them.
#pragma once

#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

struct decoded_option;
struct diagnostic_engine;
struct option_handler_set;
struct option_values;

bool common_handle_option_auto(option_values* values, option_values* was_set, const decoded_option* decoded,
                               std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                               const option_handler_set* handlers, diagnostic_engine* engine);
