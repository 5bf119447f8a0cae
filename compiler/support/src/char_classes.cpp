/*
 * Fills two 256-entry tables, one of class bits and one of hexadecimal digit values, by applying a
 * rule function to each byte value. Lookups must use an index from 0 to 255, so a plain `char`
 * that may be negative has to be converted to `unsigned char` first.
 */
#include "support/char_classes.h"

#include <array>

namespace {

constexpr bool in_range(int c, int low, int high) { return c >= low && c <= high; }

constexpr std::uint16_t classify(int c)
{
    // The underscore counts as a letter, so it can start an identifier.
    bool letter = in_range(c, 'A', 'Z') || in_range(c, 'a', 'z') || c == '_';
    bool digit = in_range(c, '0', '9');
    std::uint16_t bits = 0;
    if (letter)
        bits |= CHAR_CLASS_IDSTART | CHAR_CLASS_IDCHAR;
    if (digit)
        bits |= CHAR_CLASS_IDCHAR | CHAR_CLASS_DIGIT | CHAR_CLASS_XDIGIT;
    if (in_range(c, 'a', 'f') || in_range(c, 'A', 'F'))
        bits |= CHAR_CLASS_XDIGIT;
    if (c == '\0' || c == '\t' || c == '\v' || c == '\f' || c == ' ')
        bits |= CHAR_CLASS_BLANK;
    // Line ends have a class of their own and are not blanks, unlike the zero byte.
    if (c == '\n' || c == '\r')
        bits |= CHAR_CLASS_NEWLINE;
    return bits;
}

constexpr unsigned char hex_digit_value(int c)
{
    if (in_range(c, '0', '9'))
        return static_cast<unsigned char>(c - '0');
    if (in_range(c, 'a', 'f'))
        return static_cast<unsigned char>(c - 'a' + 10);
    if (in_range(c, 'A', 'F'))
        return static_cast<unsigned char>(c - 'A' + 10);
    return HEX_NOT_A_DIGIT;
}

template <typename T, typename F>
constexpr std::array<T, 256> build_table(F rule)
{
    std::array<T, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = rule(c);
    return table;
}

}  // namespace

const std::array<std::uint16_t, 256> char_class_table = build_table<std::uint16_t>(classify);
const std::array<unsigned char, 256> hex_value_table = build_table<unsigned char>(hex_digit_value);

// Does nothing, as the initializers above already fill the tables.
void hex_table_init() {}
