// Number tokens: classifying a NUMBER token's spelling and converting an
// integer number to the engine's double-word value.
#pragma once

#include "cpp_services/cpp_services.h"
#include "preprocessor/number_kind.h"
#include "preprocessor/pp_integer.h"

#include <cstddef>

// Classifies a NUMBER token; messages go to the location with column 0. When
// the number has a user-defined suffix and user_suffix is given, it receives
// the start of the suffix inside the token's text, else it is set to null.
number_kind cpp_number_kind(cpp_engine* engine, const pp_token* token, const unsigned char** user_suffix,
                            location_t location);

// Converts an integer NUMBER token already classified as kind.
pp_integer cpp_number_value(cpp_engine* engine, const pp_token* token, number_kind kind);

// The width and type bits of a floating or an integer suffix; 0 when invalid.
number_kind cpp_float_suffix_kind(cpp_engine* engine, const unsigned char* text, std::size_t length);
number_kind cpp_integer_suffix_kind(cpp_engine* engine, const unsigned char* text, std::size_t length);
