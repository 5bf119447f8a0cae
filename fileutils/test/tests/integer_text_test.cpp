/*
 * Checks integers handled as decimal text: comparing them, finding where an operand starts, and
 * printing a value into a buffer. Also checks which words count as binary operators.
 */
#include "fileutils/integer_text.h"
#include "fileutils/test_expression.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Reduces a result to -1, 0 or 1, so the rows fix only the sign that the comparison returns.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(IntegerText, ComparesTextsOfAnyLength)
{
    // The 23- to 30-digit rows exceed 64 bits, so converting to a built-in integer would fail
    // them.
    static const struct {
        const char* left;
        const char* right;
        int expected;
    } rows[] = {
        {"0", "0", 0},
        {"-0", "0", 0},
        {"-000", "000", 0},
        {"7", "007", 0},
        {"-1", "0", -1},
        {"0", "-1", 1},
        {"1", "-1", 1},
        {"10", "9", 1},
        {"-10", "-9", -1},
        {"123456789012345678901234567890", "123456789012345678901234567891", -1},
        {"-123456789012345678901234567890", "-123456789012345678901234567891", 1},
        {"99999999999999999999999", "100000000000000000000000", -1},
        {"5  ", "5", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(sign(compare_integer_strings(row.left, row.right)), row.expected) << row.left << " vs " << row.right;
}

TEST(IntegerText, OperandStartsAtTheSignOrFirstDigit)
{
    // Leading blanks and a plus go, but a minus and trailing blanks stay.
    EXPECT_STREQ(integer_operand(" 007 "), "007 ");
    EXPECT_STREQ(integer_operand("+5"), "5");
    EXPECT_STREQ(integer_operand("\t-12"), "-12");
}

TEST(IntegerTextDeathTest, InvalidOperandsExitWithTwo)
{
    // Each call ends the process, so EXPECT_EXIT runs it in a child.
    for (const char* text : {"", " ", "+", "-", "1e3", "1 2", "+-1", "0x10"})
        EXPECT_EXIT(integer_operand(text), testing::ExitedWithCode(2), "invalid integer") << text;
}

TEST(IntegerText, DecimalDigitsBackwardsFromTheEnd)
{
    // 20 digits and the null fill 21 bytes; "0" therefore starts at index 19, the largest value at
    // 0.
    char buffer[21];
    char* digits = uintmax_to_decimal(0, buffer);
    EXPECT_STREQ(digits, "0");
    EXPECT_EQ(digits, buffer + 19);
    EXPECT_STREQ(uintmax_to_decimal(UINTMAX_MAX, buffer), "18446744073709551615");
    EXPECT_EQ(uintmax_to_decimal(UINTMAX_MAX, buffer), buffer);
}

TEST(IntegerText, BinaryOperatorWords)
{
    for (const char* word : {"=", "==", "!=", "-nt", "-ot", "-ef", "-eq", "-ne", "-lt", "-le", "-gt", "-ge"})
        EXPECT_TRUE(is_binary_op(word)) << word;
    for (const char* word : {"-a", "-o", "!", "-l", "-e", "===", "", "-EQ"})
        EXPECT_FALSE(is_binary_op(word)) << word;
}

}  // namespace
