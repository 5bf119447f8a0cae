/*
 * Checks the constant tables the demangler reads and the lookup functions over them: operators by
 * two-letter code, builtin types by letter or row index, and standard-library abbreviations by
 * letter. The first test proves the order and shape of the operator table, which the binary search
 * in the second relies on. Stored lengths are compared with strlen throughout, so editing a text
 * without its length fails here. The tests read constant data and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/demangle.h"

namespace {

TEST(DemangleOperatorTable, HoldsSeventyTwoRowsSortedByCode)
{
    // Rows counted by operand count, 0 to 3. The expected counts 1 + 20 + 45 + 6 add up to the 72
    // rows, so a new operator has to change one of them.
    int by_operands[4] = {0, 0, 0, 0};
    for (int i = 0; i < DEMANGLE_OPERATOR_COUNT; ++i) {
        const operator_info& row = demangle_operators[i];
        EXPECT_EQ(std::strlen(row.code), 2u) << i;
        EXPECT_EQ(row.length, static_cast<int>(std::strlen(row.text))) << row.code;
        // The two range checks are fatal because the value indexes by_operands on the next step.
        ASSERT_GE(row.operand_count, 0);
        ASSERT_LE(row.operand_count, 3);
        ++by_operands[row.operand_count];
        if (i > 0) {
            // Strictly less, so a duplicate code fails as well as a misplaced one. Codes compare
            // as bytes, which puts capitals before small letters: "aN" sorts before "aw".
            EXPECT_LT(std::memcmp(demangle_operators[i - 1].code, row.code, 2), 0) << row.code;
        }
    }
    EXPECT_EQ(by_operands[0], 1);
    EXPECT_EQ(by_operands[1], 20);
    EXPECT_EQ(by_operands[2], 45);
    EXPECT_EQ(by_operands[3], 6);
    EXPECT_STREQ(demangle_operators[0].code, "aN");
    EXPECT_STREQ(demangle_operators[DEMANGLE_OPERATOR_COUNT - 1].code, "tw");
}

TEST(DemangleOperatorTable, BinarySearchFindsEveryRowAndNothingBetween)
{
    // Comparing addresses shows that the lookup returns the table's own row and reaches the first
    // and last rows too.
    for (const operator_info& row : demangle_operators)
        EXPECT_EQ(find_operator(row.code[0], row.code[1]), &row);
    // The misses cover both kinds of gap: "ab" falls inside the range of codes, while "zz" sorts
    // after the last row "tw" and "AA" before the first row "aN".
    EXPECT_EQ(find_operator('a', 'b'), nullptr);
    EXPECT_EQ(find_operator('c', 'v'), nullptr) << "conversions are parsed apart from the table";
    EXPECT_EQ(find_operator('z', 'z'), nullptr);
    EXPECT_EQ(find_operator('A', 'A'), nullptr);
}

TEST(DemangleOperatorTable, SampleRows)
{
    struct row {
        const char* code;
        const char* text;
        int operands;
    };
    const row samples[] = {
        {"li", "operator\"\" ", 1}, {"sP", "sizeof...", 1}, {"sZ", "sizeof...", 1},        {"st", "sizeof ", 1},
        {"sz", "sizeof ", 1},       {"dX", "[...]=", 3},    {"rc", "reinterpret_cast", 2}, {"tr", "throw", 0},
        {"tw", "throw ", 1},        {"ss", "<=>", 2},       {"aw", "co_await ", 1},        {"qu", "?", 3},
    };
    // The texts are compared exactly, trailing space included: "throw " with an operand has one,
    // "throw" without an operand does not.
    for (const row& sample : samples) {
        const operator_info* found = find_operator(sample.code[0], sample.code[1]);
        ASSERT_NE(found, nullptr) << sample.code;
        EXPECT_STREQ(found->text, sample.text) << sample.code;
        EXPECT_EQ(found->operand_count, sample.operands) << sample.code;
    }
    // Eight letters, two quotes and the trailing space make 11.
    EXPECT_EQ(find_operator('l', 'i')->length, 11);
}

TEST(DemangleBuiltinTypeTable, LettersAndDCodes)
{
    // Letters without a builtin type. The lookup must return null for these five and a row for the
    // other 21.
    const char* no_rows = "kpqru";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const bool empty = std::strchr(no_rows, letter) != nullptr;
        EXPECT_EQ(find_builtin_type(letter) == nullptr, empty) << letter;
    }
    // A capital lies outside 'a' to 'z' and must give null, not a row from elsewhere in the table.
    EXPECT_EQ(find_builtin_type('A'), nullptr);
    EXPECT_STREQ(find_builtin_type('j')->java_name, "unsigned");
    EXPECT_STREQ(find_builtin_type('b')->java_name, "boolean");
    EXPECT_STREQ(find_builtin_type('w')->java_name, "char");
    EXPECT_STREQ(find_builtin_type('x')->name, "long long");
    EXPECT_EQ(find_builtin_type('y')->style, LITERAL_UNSIGNED_LONG_LONG);
    EXPECT_EQ(find_builtin_type('v')->style, LITERAL_VOID);
    EXPECT_EQ(find_builtin_type('d')->style, LITERAL_FLOAT);
    EXPECT_EQ(find_builtin_type('c')->style, LITERAL_DEFAULT);
    // These rows are reached by index instead of by letter, so moving a row means moving its index
    // with it.
    EXPECT_STREQ(demangle_builtin_types[BUILTIN_ROW_DECIMAL32].name, "decimal32");
    EXPECT_STREQ(demangle_builtin_types[29].name, "half");
    EXPECT_EQ(demangle_builtin_types[29].style, LITERAL_FLOAT);
    EXPECT_STREQ(demangle_builtin_types[BUILTIN_ROW_NULLPTR].name, "decltype(nullptr)");
    EXPECT_STREQ(demangle_builtin_types[BUILTIN_ROW_FLOAT_N].name, "_Float");
    EXPECT_STREQ(demangle_builtin_types[BUILTIN_ROW_BFLOAT16].name, "std::bfloat16_t");
    for (const builtin_type_info& row : demangle_builtin_types) {
        // A row without a name has no text to measure, and strlen must not be given null.
        if (!row.name)
            continue;
        EXPECT_EQ(row.name_length, static_cast<int>(std::strlen(row.name))) << row.name;
        EXPECT_EQ(row.java_name_length, static_cast<int>(std::strlen(row.java_name))) << row.name;
    }
}

TEST(DemangleStdAbbreviationTable, SevenRowsWithShortFullAndLastNames)
{
    // 't' stands for the bare namespace and has no last name, which is why the loop below tests
    // last_name before measuring it.
    EXPECT_EQ(find_std_abbreviation('t')->last_name, nullptr);
    EXPECT_STREQ(find_std_abbreviation('t')->full_text, "std");
    EXPECT_STREQ(find_std_abbreviation('s')->short_text, "std::string");
    EXPECT_STREQ(find_std_abbreviation('s')->full_text,
                 "std::basic_string<char, std::char_traits<char>, std::allocator<char> >");
    EXPECT_STREQ(find_std_abbreviation('d')->last_name, "basic_iostream");
    EXPECT_STREQ(find_std_abbreviation('a')->full_text, "std::allocator");
    EXPECT_EQ(find_std_abbreviation('x'), nullptr);
    for (const std_abbreviation_info& row : demangle_std_abbreviations) {
        EXPECT_EQ(row.short_length, static_cast<int>(std::strlen(row.short_text))) << row.code;
        EXPECT_EQ(row.full_length, static_cast<int>(std::strlen(row.full_text))) << row.code;
        if (row.last_name) {
            EXPECT_EQ(row.last_name_length, static_cast<int>(std::strlen(row.last_name))) << row.code;
        }
    }
}

}  // namespace
