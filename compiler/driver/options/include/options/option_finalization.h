// Initialisation of option values records, optimisation-level defaults and
// the final consistency pass over all options.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/location.h"

// Takes an option values record and its was-set companion through three stages: initialisation,
// defaults that depend on the optimisation level, and a last pass that settles the whole. Each
// default row pairs a level class with an option, its argument and its value, and is weighed one
// at a time against the level and the size, fast and debug settings.
struct decoded_option;
struct diagnostic_engine;
struct option_handler_set;
struct option_values;

// Zero has to stay the end marker: the built-in table and a target's own level_defaults rows both
// stop at class 0.
enum level_class : std::int32_t {
    LEVEL_END = 0,
    LEVEL_ALL = 1,
    LEVEL_0_ONLY = 2,
    LEVEL_1_PLUS = 3,
    LEVEL_1_PLUS_SPEED_ONLY = 4,
    LEVEL_1_PLUS_NOT_DEBUG = 5,
    LEVEL_2_PLUS = 6,
    LEVEL_2_PLUS_SPEED_ONLY = 7,
    LEVEL_3_PLUS = 8,
    LEVEL_3_PLUS_AND_SIZE = 9,
    LEVEL_SIZE = 10,
    LEVEL_FAST = 11,
};

struct level_default_row {
    level_class level;
    std::uint64_t option_index;
    const char* argument;
    std::int32_t value;
};

// The built-in rows, ended by a LEVEL_END row.
extern const level_default_row default_level_options[];
constexpr std::size_t default_level_option_count = 106;

void init_options_struct(option_values* values, option_values* was_set);

void apply_optimization_level_defaults(option_values* values, option_values* was_set, const decoded_option* decoded,
                                       std::size_t count, location_t location, std::uint32_t language_mask,
                                       const option_handler_set* handlers, diagnostic_engine* engine);

void maybe_default_option(option_values* values, option_values* was_set, const level_default_row* row, int level,
                          bool size, bool fast, bool debug, std::uint32_t language_mask,
                          const option_handler_set* handlers, location_t location, diagnostic_engine* engine);

void finalize_options(option_values* values, option_values* was_set, location_t location);
