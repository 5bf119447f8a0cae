// What some common options do beyond storing their value, for their
// actions in common_options.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/location.h"

struct decoded_option;
struct diagnostic_engine;
struct option_values;

// -d: the dump letters.
void handle_dump_letters(option_values* values, const char* letters, location_t location, diagnostic_engine* engine);
void apply_unsafe_math(option_values* values, std::int64_t v);
void apply_fast_math(option_values* values, std::int64_t v);
void apply_sanitize(option_values* values, option_values* was_set, const decoded_option* decoded, location_t location);
bool flto_argument_valid(const char* argument);
// -fcallgraph-info=: false for an unknown item.
bool handle_callgraph_items(option_values* values, const char* items);
// The -fdiagnostics- options that set one engine field; nothing without an
// engine.
void set_engine_setting(diagnostic_engine* engine, std::size_t option, std::int64_t v);
// Adds a copy of request to the --help= requests.
void append_help_request(option_values* values, const char* request);
