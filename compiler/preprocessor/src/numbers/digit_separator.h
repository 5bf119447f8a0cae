// The digit separator "'" counts only when the language has separators.
#pragma once

#include "cpp_services/cpp_services.h"

inline bool is_digit_separator(const cpp_engine* engine, unsigned char c)
{
    return c == '\'' && engine->options.digit_separators;
}
