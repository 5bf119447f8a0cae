// The language table: per language, the option flags it switches on.
#pragma once

#include "preprocessor/engine.h"

inline constexpr unsigned LANGUAGE_COLUMNS = 23;

// Columns in order: is_c99, is_cxx, ext_numbers, ucn_identifiers,
// c11_name_chars, xid_name_chars, iso_strict, digraphs, unicode_literals,
// raw_strings, literal_suffixes, binary_literals, digit_separators,
// trigraphs, u8_char_literals, va_opt, scope_token, decimal_float_literals,
// size_suffix, elifdef, warning_directive, delimited_escapes,
// true_false_in_if; each a '0' or '1'.
struct language_row {
    const char* columns;
};

const language_row& cpp_language_row(cpp_language language);
