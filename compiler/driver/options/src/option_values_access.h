// Short accessors of option variables by option index for the handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "options/option_storage.h"

inline std::int64_t get(const option_values* values, std::size_t option)
{
    return option_integer_value(values, option);
}
inline void put(option_values* values, std::size_t option, std::int64_t value)
{
    set_option_integer_value(values, option, value);
}
// Sets the option unless the user set it.
inline void put_unless_set(option_values* values, const option_values* was_set, std::size_t option, std::int64_t value)
{
    if (!option_was_set(was_set, option))
        put(values, option, value);
}
