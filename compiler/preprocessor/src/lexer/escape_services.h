// What the lexer uses of the escape and extended-character checks of the
// diagnostics: universal character names and UTF-8 characters, and the
// conversion of identifiers spelled with them.
#pragma once

#if __has_include("diagnostics/escapes.h")
#include "diagnostics/escapes.h"
#else
#include "diagnostics/location.h"
#include "preprocessor/cpp_services.h"

#include <cstddef>
#include <cstdint>

class string_location_reader;

enum identifier_position : int { IN_LITERAL = 0, IDENTIFIER_START = 1, IDENTIFIER_INSIDE = 2 };

bool _cpp_valid_ucn(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                    int identifier_position, normalization_state* state, uint32_t* value, location_pair* range,
                    string_location_reader* reader);
bool _cpp_accept_utf8_char(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                           int identifier_position, normalization_state* state, uint32_t* value);
cpp_identifier_node* _cpp_identifier_to_utf8(cpp_engine* engine, const unsigned char* spelling, size_t length);
#endif
