// The texts of the standard macros a language defines, each in the form a
// "#define" line takes after the directive name.
#pragma once

#include "preprocessor/engine.h"

inline constexpr unsigned STANDARD_MACROS_MAX = 6;

struct standard_macro_list {
    const char* texts[STANDARD_MACROS_MAX];
    unsigned count;
};

standard_macro_list cpp_standard_macro_texts(const cpp_engine* engine, int hosted);
