/*
 * Turns a language into option flags. Each language has a row of '0' and '1' characters, and
 * column_fields names the option that each position controls. cpp_select_language walks both in
 * step, while a compile-time check guards the shape of the rows.
 */
#include "engine/language_table.h"

#include "diagnostics/internal_error.h"

namespace {

// Rows are found by the numeric value of cpp_language, so their order must match that enumeration.
// A new language needs its row at the matching position.
constexpr language_row language_rows[CPP_LANGUAGE_COUNT] = {
    {"00100001000000011000000"},  // LANG_VAM_C89
    {"10110001110000011000000"},  // LANG_VAM_C99
    {"10111001110000011000000"},  // LANG_VAM_C11
    {"10111001110000011000000"},  // LANG_VAM_C17
    {"10111101110110111101101"},  // LANG_VAM_C2X
    {"00000010000001000000000"},  // LANG_ISO_C89
    {"00000011000001000000000"},  // LANG_ISO_C94
    {"10110011000001000000000"},  // LANG_ISO_C99
    {"10111011100001000000000"},  // LANG_ISO_C11
    {"10111011100001000000000"},  // LANG_ISO_C17
    {"10111111100110111101101"},  // LANG_ISO_C2X
    {"01110101000000011000001"},  // LANG_VAM_CXX98
    {"01010111000001001000001"},  // LANG_ISO_CXX98
    {"11111101111000011000001"},  // LANG_VAM_CXX11
    {"11011111111001001000001"},  // LANG_ISO_CXX11
    {"11111101111110011000001"},  // LANG_VAM_CXX14
    {"11011111111111001000001"},  // LANG_ISO_CXX14
    {"11111101111110111000001"},  // LANG_VAM_CXX17
    {"11111111111110101000001"},  // LANG_ISO_CXX17
    {"11111101111110111000001"},  // LANG_VAM_CXX20
    {"11111111111110111000001"},  // LANG_ISO_CXX20
    {"11111101111110111011111"},  // LANG_VAM_CXX23
    {"11111111111110111011111"},  // LANG_ISO_CXX23
    {"00100000000000000000000"},  // LANG_ASSEMBLER
};

// Rejects a row of the wrong length or with another character. A missing row also stops the build,
// since its null columns pointer cannot be read in a constant expression. Rows in the wrong order
// pass unnoticed.
constexpr bool rows_are_well_formed()
{
    for (const language_row& row : language_rows) {
        unsigned length = 0;
        for (const char* c = row.columns; *c != '\0'; ++c, ++length)
            if (*c != '0' && *c != '1')
                return false;
        if (length != LANGUAGE_COLUMNS)
            return false;
    }
    return true;
}
static_assert(rows_are_well_formed());

using option_field = unsigned char cpp_option_set::*;

// Position is the only link to the rows. Swapping two entries still compiles, because all have the
// same type, but gives each option the other's column.
constexpr option_field column_fields[LANGUAGE_COLUMNS] = {
    &cpp_option_set::is_c99,
    &cpp_option_set::is_cxx,
    &cpp_option_set::ext_numbers,
    &cpp_option_set::ucn_identifiers,
    &cpp_option_set::c11_name_chars,
    &cpp_option_set::xid_name_chars,
    &cpp_option_set::iso_strict,
    &cpp_option_set::digraphs,
    &cpp_option_set::unicode_literals,
    &cpp_option_set::raw_strings,
    &cpp_option_set::literal_suffixes,
    &cpp_option_set::binary_literals,
    &cpp_option_set::digit_separators,
    &cpp_option_set::trigraphs,
    &cpp_option_set::u8_char_literals,
    &cpp_option_set::va_opt,
    &cpp_option_set::scope_token,
    &cpp_option_set::decimal_float_literals,
    &cpp_option_set::size_suffix,
    &cpp_option_set::elifdef,
    &cpp_option_set::warning_directive,
    &cpp_option_set::delimited_escapes,
    &cpp_option_set::true_false_in_if,
};

}  // namespace

const language_row& cpp_language_row(cpp_language language)
{
    // Both ends are checked because the value is used directly as an array index.
    if (language < 0 || language >= CPP_LANGUAGE_COUNT)
        internal_check_failed(__FILE__, __LINE__, __func__);
    return language_rows[language];
}

// Every column is written, so a '0' clears an option that was on, and flags adjusted by hand must
// be set after this call. For LANG_ASSEMBLER the only '1' is at index 2, which leaves ext_numbers
// as the one column option switched on.
void cpp_select_language(cpp_engine* engine, cpp_language language)
{
    const language_row& row = cpp_language_row(language);
    engine->options.lang = language;
    for (unsigned column = 0; column < LANGUAGE_COLUMNS; ++column)
        engine->options.*column_fields[column] = row.columns[column] == '1';
}
