// Suffixes that C++14 and later leave to the standard library's literal
// operators, so they are not imaginary suffixes there.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>
#include <cstring>

inline bool suffix_is(const unsigned char* text, std::size_t length, const char* word)
{
    return length == std::strlen(word) && std::memcmp(text, word, length) == 0;
}

inline bool library_owns_imaginary_suffixes(const cpp_engine* engine)
{
    return engine->options.is_cxx && engine->options.lang > LANG_ISO_CXX11;
}
