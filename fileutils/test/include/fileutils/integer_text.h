// Integers of any length kept as decimal text.
#pragma once

#include <cstdint>

// The text from its sign or first digit on; ends the program with status 2
// ("invalid integer") when it is no integer text.
const char* integer_operand(const char* text);

// Negative, zero or positive as left is below, equal to or above right;
// both begin with an optional "-" followed by digits.
int compare_integer_strings(const char* left, const char* right);

// Writes value backwards into buffer (its last byte the NUL) and returns
// the first digit.
char* uintmax_to_decimal(uintmax_t value, char buffer[21]);
