/*
 * Checks the numbers and texts of the error codes, and which code a faulty pattern gives. The text
 * tests call regex_error_message directly, with buffers that are large enough, too small or of
 * size zero. The compile tests go through compiled_pattern, which takes flags and yields a code,
 * except for one that uses syntax_pattern, which takes syntax options and yields a message.
 */
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RegexErrorTexts, EveryCodeHasItsText)
{
    const char* const texts[] = {
        "Success",
        "No match",
        "Invalid regular expression",
        "Invalid collation character",
        "Invalid character class name",
        "Trailing backslash",
        "Invalid back reference",
        "Unmatched [ or [^",
        "Unmatched ( or \\(",
        "Unmatched \\{",
        "Invalid content of \\{\\}",
        "Invalid range end",
        "Memory exhausted",
        "Invalid preceding regular expression",
        "Premature end of regular expression",
        "Regular expression too big",
        "Unmatched ) or \\)",
    };
    // An index in this table is the code itself, so the order matters, and the loop bound below
    // must change with the size.
    static_assert(sizeof texts / sizeof texts[0] == 17);
    for (int code = 0; code < 17; ++code) {
        char buffer[64];
        // The returned size counts the terminating null: 8 for "Success". The longest text needs
        // 37 bytes, so nothing is cut at 64.
        EXPECT_EQ(regex_error_message(code, nullptr, buffer, sizeof buffer), std::strlen(texts[code]) + 1);
        EXPECT_STREQ(buffer, texts[code]) << "code " << code;
    }
    EXPECT_EQ(REG_ECLOSEPAREN, 16);
    EXPECT_EQ(REG_ETOOBIG, 15);
}

TEST(RegexErrorTexts, MessageIsTruncatedToTheBuffer)
{
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // "No match" needs 9 bytes with its null, and that full size is returned although only four
    // characters and the null fit.
    EXPECT_EQ(regex_error_message(REG_NOMATCH, nullptr, buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "No m");

    char untouched[3] = {'x', 'x', 'x'};
    // With size 0 nothing is written, so a caller can ask for the size needed before it has a
    // buffer.
    EXPECT_EQ(regex_error_message(REG_NOMATCH, nullptr, untouched, 0), 9u);
    EXPECT_EQ(untouched[0], 'x');

    char unknown[64];
    // A code outside the table still gives some text; its wording is left open.
    EXPECT_GT(regex_error_message(99, nullptr, unknown, sizeof unknown), 1u);
    EXPECT_GT(std::strlen(unknown), 0u);
}

// One row of the table below; flags of 0 select the basic syntax.
struct compile_error_case {
    const char* pattern;
    int flags;
    int code;
};

class RegexCompileErrors : public testing::TestWithParam<compile_error_case> {};

TEST_P(RegexCompileErrors, PatternGivesItsCode)
{
    const compile_error_case& c = GetParam();
    compiled_pattern pattern(c.pattern, c.flags);
    EXPECT_EQ(pattern.code(), c.code) << "pattern " << c.pattern;
}

// Some rows differ only in a detail that decides the code. A bad interval that ends the pattern,
// as "a{3,2}", gives REG_EBRACE, but with text after it, as "a{3,2}b", REG_BADBR. A count of 32767
// is the largest accepted, which is also the most a signed 16-bit operand holds. A leading "*" is
// an error only in the extended syntax, and a lone ")" is accepted there while the basic "\)" is
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, RegexCompileErrors,
    testing::Values(
        compile_error_case{"[[=ab=]]", 0, REG_ECOLLATE}, compile_error_case{"[[.ab.]]", REG_EXTENDED, REG_ECOLLATE},
        compile_error_case{"[[:foo:]]", 0, REG_ECTYPE}, compile_error_case{"[[:alphabet:]]", REG_EXTENDED, REG_ECTYPE},
        compile_error_case{"a\\", 0, REG_EESCAPE}, compile_error_case{"a\\", REG_EXTENDED, REG_EESCAPE},
        compile_error_case{"\\(a\\)\\2", 0, REG_ESUBREG}, compile_error_case{"(a)\\2", REG_EXTENDED, REG_ESUBREG},
        compile_error_case{"[", 0, REG_EBRACK}, compile_error_case{"[abc", REG_EXTENDED, REG_EBRACK},
        compile_error_case{"[[:alpha:]", REG_EXTENDED, REG_EBRACK}, compile_error_case{"(a", REG_EXTENDED, REG_EPAREN},
        compile_error_case{"\\(a", 0, REG_EPAREN}, compile_error_case{"a\\)", 0, REG_EPAREN},
        compile_error_case{"a{", REG_EXTENDED, REG_EBRACE}, compile_error_case{"a{2", REG_EXTENDED, REG_EBRACE},
        compile_error_case{"a\\{2", 0, REG_EBRACE}, compile_error_case{"a{,5}", REG_EXTENDED, REG_EBRACE},
        compile_error_case{"a{3,2}", REG_EXTENDED, REG_EBRACE}, compile_error_case{"a{,5}b", REG_EXTENDED, REG_BADBR},
        compile_error_case{"a{3,2}b", REG_EXTENDED, REG_BADBR}, compile_error_case{"a{32768}", REG_EXTENDED, REG_BADBR},
        compile_error_case{"a{1,32768}", REG_EXTENDED, REG_BADBR},
        compile_error_case{"a{9876543210}", REG_EXTENDED, REG_BADBR}, compile_error_case{"a\\{1x\\}", 0, REG_BADBR},
        compile_error_case{"[z-a]", 0, REG_ERANGE}, compile_error_case{"[z-a]", REG_EXTENDED, REG_ERANGE},
        compile_error_case{"[a-c-e]", 0, REG_ERANGE}, compile_error_case{"[a-c-e]", REG_EXTENDED, REG_ERANGE},
        compile_error_case{"[[:digit:]-z]", REG_EXTENDED, REG_ERANGE}, compile_error_case{"[a-", 0, REG_ERANGE},
        compile_error_case{"*a", REG_EXTENDED, REG_BADRPT}, compile_error_case{"a|*b", REG_EXTENDED, REG_BADRPT},
        compile_error_case{"(+a)", REG_EXTENDED, REG_BADRPT}, compile_error_case{"{1}a", REG_EXTENDED, REG_BADRPT},
        compile_error_case{"a{32767}", REG_EXTENDED, REG_OK}, compile_error_case{"*a", 0, REG_OK},
        compile_error_case{"a)", REG_EXTENDED, REG_OK}, compile_error_case{"", REG_EXTENDED, REG_OK},
        compile_error_case{"[]a]", 0, REG_OK}, compile_error_case{"[a-]", REG_EXTENDED, REG_OK}));

// The table above expects REG_EPAREN for this same pattern when it is compiled with flags; with
// syntax options the message is that of code 16.
TEST(RegexCompileErrors, StrayCloseGroupKeepsItsOwnCodeWithExplicitOptions)
{
    for (const std::uint64_t syntax : {std::uint64_t{0}, regex_syntax::posix_basic}) {
        syntax_pattern pattern("a\\)", syntax);
        ASSERT_NE(pattern.message(), nullptr);
        EXPECT_STREQ(pattern.message(), "Unmatched ) or \\)");
    }
}

TEST(RegexCompileErrors, ProgramLargerThanItsCapIsTooBig)
{
    // Every "[a]" is a 15-byte set instruction: 5000 of them exceed 65,536 bytes.
    std::string text;
    // The byte "a" is 97, and 97 / 8 is 12, so its bitmap takes 13 bytes after the opcode and the
    // length byte. The 5000 sets come to 75,000 bytes.
    for (int i = 0; i < 5000; ++i)
        text += "[a]";
    compiled_pattern pattern(text, REG_EXTENDED);
    EXPECT_EQ(pattern.code(), REG_ETOOBIG);
    EXPECT_EQ(pattern.get()->automaton, nullptr) << "a failed compile leaves nothing to free";
}

TEST(RegexCompileErrors, JumpsTooLongForTheirOffsetAreTooBig)
{
    // One group around 4000 sets: the loop end would have to jump back about
    // 60,000 bytes, which a 16-bit offset cannot say.
    std::string text = "(";
    // At 15 bytes each, these stay below the limit of 65,536 bytes, so it is the jump back, beyond
    // the -32,768 an offset can hold, that makes the compile fail.
    for (int i = 0; i < 4000; ++i)
        text += "[a]";
    text += ")*";
    compiled_pattern pattern(text, REG_EXTENDED);
    EXPECT_EQ(pattern.code(), REG_ETOOBIG);
}

}  // namespace
