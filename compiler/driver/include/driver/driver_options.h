// The driver's own option handler and the callbacks that keep unknown
// options as switches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

struct decoded_option;
struct diagnostic_engine;
struct option_handler_set;
struct option_values;

bool driver_handle_option(option_values* values, option_values* was_set, const decoded_option* decoded,
                          std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                          const option_handler_set* handlers, diagnostic_engine* engine,
                          void (*target_override_hook)());
bool keep_unknown_option(const decoded_option* decoded);
void report_wrong_language_option(const decoded_option* decoded, std::uint32_t language_mask);

void save_assembler_arg(const char* text, std::size_t length);
void save_preprocessor_arg(const char* text, std::size_t length);
void save_linker_arg(const char* text, std::size_t length);
bool parse_offload_option(const char* name, std::size_t length);

// The handler set given to option dispatch.
const option_handler_set* driver_handler_set();
