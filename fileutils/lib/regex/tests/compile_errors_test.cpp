// Compile results of both syntaxes and the message table.
#include "fileutils/pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct compile_case {
    const char* pattern;
    int cflags;
    int expected;
};

constexpr int BRE = 0;
constexpr int ERE = REG_EXTENDED;

// The same text can differ between syntaxes: a leading "*" is a literal in a basic pattern and an
// error in an extended one, while "a**" is the reverse. A repeat count of 32768 is one too many. A
// back reference needs its group closed earlier in the same alternative, so "(a)|\1" and "(a\1)"
// both fail. The class name of 32 letters gives REG_EBRACK, where the short unknown name gives
// REG_ECTYPE.
const compile_case compile_cases[] = {
    {"", BRE, PATTERN_OK},
    {"", ERE, PATTERN_OK},
    {"*a", ERE, REG_BADRPT},
    {"*a", BRE, PATTERN_OK},
    {"^*", BRE, PATTERN_OK},
    {"^*", ERE, REG_BADRPT},
    {"a**", BRE, REG_BADRPT},
    {"a**", ERE, PATTERN_OK},
    {"a*\\{2\\}", BRE, REG_BADRPT},
    {"\\{1\\}", BRE, REG_BADRPT},
    {"a|*b", ERE, REG_BADRPT},
    {"(*a)", ERE, REG_BADRPT},
    {"a{,3}", ERE, PATTERN_OK},
    {"a{}", ERE, REG_BADBR},
    {"a{3", ERE, REG_EBRACE},
    {"a{3,", ERE, REG_EBRACE},
    {"a{3,1}", ERE, REG_BADBR},
    {"a{1,2,3}", ERE, REG_BADBR},
    {"a{x}", ERE, REG_BADBR},
    {"a{32768}", ERE, PATTERN_TOO_BIG},
    {"a{1,32768}", ERE, PATTERN_TOO_BIG},
    {"a\\{1", BRE, REG_EBRACE},
    {"\\(a\\)\\1", BRE, PATTERN_OK},
    {"\\1", BRE, REG_ESUBREG},
    {"(a)\\2", ERE, REG_ESUBREG},
    {"(a)|\\1", ERE, REG_ESUBREG},
    {"\\(a\\)\\|b\\1", BRE, REG_ESUBREG},
    {"(a\\1)", ERE, REG_ESUBREG},
    {"[", BRE, REG_BADPAT},
    {"[^", ERE, REG_BADPAT},
    {"[a", BRE, REG_EBRACK},
    {"[a-", ERE, REG_EBRACK},
    {"[]a]", ERE, PATTERN_OK},
    {"[z-a]", BRE, REG_ERANGE},
    {"[z-a]", ERE, REG_ERANGE},
    {"[[:alpha:]-z]", ERE, REG_ERANGE},
    {"[a-[:alpha:]]", ERE, REG_ERANGE},
    {"[[:nosuch:]]", ERE, REG_ECTYPE},
    {"[[:alpha:", ERE, REG_EBRACK},
    {"[[.ab.]]", ERE, REG_ECOLLATE},
    {"[[=ab=]]", ERE, REG_ECOLLATE},
    {"[[=a=]]", ERE, PATTERN_OK},
    {"[[:abcdefghijabcdefghijabcdefghijab:]]", ERE, REG_EBRACK},
    {"a\\", BRE, REG_EESCAPE},
    {"a\\", ERE, REG_EESCAPE},
    {"(a", ERE, REG_EPAREN},
    {"\\(a", BRE, REG_EPAREN},
    {"a\\)", BRE, REG_EPAREN},
    {"a)", ERE, PATTERN_OK},
    {"()", ERE, PATTERN_OK},
    {"(|a)", ERE, PATTERN_OK},
    {"a||b", ERE, PATTERN_OK},
};

}  // namespace

TEST(PatternCompile, ResultsTable)
{
    for (const compile_case& c : compile_cases) {
        SCOPED_TRACE(std::string(c.pattern) + (c.cflags & REG_EXTENDED ? " ERE" : " BRE"));
        pattern_buffer buffer{};
        EXPECT_EQ(pattern_compile(&buffer, c.pattern, c.cflags), c.expected);
        if (c.expected == PATTERN_OK) {
            EXPECT_NE(buffer.automaton, nullptr);
            pattern_free(&buffer);
        } else {
            // A failed compile must leave nothing behind to release, which is why this branch does
            // not call pattern_free.
            EXPECT_EQ(buffer.automaton, nullptr);
            EXPECT_EQ(buffer.first_byte_map, nullptr);
        }
    }
}

// 32767 is the highest repeat count accepted; the table above has 32768 as too big. The subject
// has exactly that many letters, so the span must end at 32767, and three letters are too few.
TEST(PatternCompile, LargestIntervalCompilesAndMatches)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "a{32767}", REG_EXTENDED), 0);
    std::string subject(32767, 'a');
    match_span span;
    ASSERT_EQ(pattern_exec(&buffer, subject.c_str(), 1, &span, 0), 0);
    EXPECT_EQ(span.end, 32767);
    EXPECT_EQ(pattern_exec(&buffer, "aaa", 1, &span, 0), REG_NOMATCH);
    pattern_free(&buffer);
}

TEST(PatternCompile, GroupCounts)
{
    // Only parentheses that group are counted: "\(a\)(b)" as a basic pattern has one group, since
    // its plain parentheses are literals.
    const struct {
        const char* pattern;
        int cflags;
        std::size_t groups;
    } cases[] = {
        {"a", REG_EXTENDED, 0}, {"(a)(b(c))", REG_EXTENDED, 3}, {"((a))", REG_EXTENDED, 2},
        {"\\(a\\)(b)", 0, 1},   {"(a)|(b)", REG_EXTENDED, 2},   {"()", REG_EXTENDED, 1},
    };
    for (const auto& c : cases) {
        pattern_buffer buffer{};
        ASSERT_EQ(pattern_compile(&buffer, c.pattern, c.cflags), 0) << c.pattern;
        EXPECT_EQ(buffer.re_nsub, c.groups) << c.pattern;
        pattern_free(&buffer);
    }
}

TEST(PatternMessages, Table)
{
    // The position in this array is the error code, so the order of the entries matters.
    const char* const expected[] = {
        "Success",
        "No match",
        "Invalid regular expression",
        "Invalid collation character",
        "Invalid character class name",
        "Trailing backslash",
        "Invalid back reference",
        "Unmatched [, [^, [:, [., or [=",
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
    for (int code = 0; code <= 16; ++code) {
        char text[64];
        std::size_t size = pattern_error_message(code, nullptr, text, sizeof text);
        EXPECT_STREQ(text, expected[code]);
        // The size includes the closing NUL: "No match" has 8 characters and gives 9.
        EXPECT_EQ(size, std::strlen(expected[code]) + 1);
    }
}

TEST(PatternMessages, TruncatesToTheBuffer)
{
    char text[8] = "xxxxxxx";
    // "Memory exhausted" needs 17 bytes with its NUL, and that size is returned however small the
    // buffer is. A size of 0 writes nothing; a size of 8 leaves room for 7 characters and the NUL.
    EXPECT_EQ(pattern_error_message(REG_ESPACE, nullptr, text, 0), 17u);
    EXPECT_STREQ(text, "xxxxxxx");
    EXPECT_EQ(pattern_error_message(REG_ESPACE, nullptr, text, sizeof text), 17u);
    EXPECT_STREQ(text, "Memory ");
}

TEST(PatternMessagesDeathTest, CodeOutsideTheTableAborts)
{
    char text[8];
    // 17 is the first code after the table's last entry, 16. The statement runs in a child
    // process, so the abort does not end the test run.
    EXPECT_DEATH(pattern_error_message(17, nullptr, text, sizeof text), "");
}

TEST(PatternCompile, UnmatchedCloseDiffersBetweenInterfaces)
{
    pattern_buffer buffer{};
    // pattern_compile reports an unmatched close with the same code as an unmatched open, while
    // the other interface has a message of its own for it.
    EXPECT_EQ(pattern_compile(&buffer, "a\\)", 0), REG_EPAREN);
    pattern_set_syntax(SYNTAX_POSIX_BASIC);
    pattern_buffer extended{};
    const char* message = pattern_compile_with_syntax("a\\)", 3, &extended);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Unmatched ) or \\)");
    EXPECT_EQ(pattern_compile_with_syntax("a\\(b\\)", 6, &extended), nullptr);
    EXPECT_EQ(extended.re_nsub, 1u);
    pattern_free(&extended);
    pattern_set_syntax(0);
}
