// What the option machinery needs of the target: its defaults and its
// option hook. The target installs its hooks in option_target; the defaults
// below describe a target without any.
#pragma once

#include <cstdint>

#include "diagnostics/location.h"

struct decoded_option;
struct level_default_row;
struct option_values;

struct option_target_hooks {
    std::int32_t default_target_flags;
    std::int32_t default_unwind_tables;
    void (*init_values)(option_values* values);
    // Rows ended by one with level class 0, or null.
    const level_default_row* level_defaults;
    bool (*handle_option)(option_values* values, option_values* was_set, const decoded_option* decoded,
                          location_t location);
    bool (*supports_split_stack)();
    bool (*unwind_tables_default)();
    bool (*exceptions_work_with_partitioning)();
    bool (*unwind_info_works_with_partitioning)();
    // Whether hot/cold partitioning works at all; null means it does.
    bool (*partitioning_works)();
};

extern option_target_hooks option_target;
