/*
 * Checks the character predicates over all 256 byte values, by counting the members of each class
 * and comparing the lower half with the C library, and then the table of hexadecimal digit values.
 */
#include "support/char_classes.h"

#include <gtest/gtest.h>

#include <cctype>

TEST(CharClasses, ClassifiesEveryByte)
{
    int idstart = 0, idchar = 0, digit = 0, xdigit = 0, blank = 0, newline = 0;
    for (int c = 0; c < 256; ++c) {
        // Adding the results counts members only as long as each predicate yields exactly 0 or 1.
        idstart += is_idstart(c);
        idchar += is_idchar(c);
        digit += is_digit_char(c);
        xdigit += is_xdigit_char(c);
        blank += is_blank_char(c);
        newline += is_newline_char(c);
        // Above 127 the C library's answers depend on the locale, so there the totals alone check
        // the classes.
        if (c < 128) {
            EXPECT_EQ(is_digit_char(c), std::isdigit(c) != 0) << c;
            EXPECT_EQ(is_xdigit_char(c), std::isxdigit(c) != 0) << c;
            EXPECT_EQ(is_idstart(c), std::isalpha(c) != 0 || c == '_') << c;
        }
    }
    // Two alphabets and the underscore make 53, ten digits more make 63, and the 22 hexadecimal
    // digits are 10 + 6 + 6.
    EXPECT_EQ(idstart, 53);
    EXPECT_EQ(idchar, 63);
    EXPECT_EQ(digit, 10);
    EXPECT_EQ(xdigit, 22);
    EXPECT_EQ(blank, 5);
    EXPECT_EQ(newline, 2);
    for (unsigned char c : {'\0', '\t', '\v', '\f', ' '})
        EXPECT_TRUE(is_blank_char(c)) << int(c);
    EXPECT_TRUE(is_newline_char('\n'));
    EXPECT_TRUE(is_newline_char('\r'));
    EXPECT_TRUE(is_space_char('\n'));
    EXPECT_FALSE(is_idchar('$'));
    EXPECT_FALSE(is_idstart(0xe9));
}

TEST(CharClasses, HexadecimalValues)
{
    // The initialization comes before any lookup of a hexadecimal value.
    hex_table_init();
    EXPECT_EQ(hex_value('0'), 0u);
    EXPECT_EQ(hex_value('9'), 9u);
    EXPECT_EQ(hex_value('a'), 10u);
    EXPECT_EQ(hex_value('F'), 15u);
    EXPECT_TRUE(hex_digit_p('c'));
    EXPECT_FALSE(hex_digit_p('g'));
    EXPECT_FALSE(hex_digit_p(0xff));
    EXPECT_EQ(hex_value('x'), HEX_NOT_A_DIGIT);
}
