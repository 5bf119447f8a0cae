// What single syntax option bits, bracket-expression details and search
// bounds do, through the operations with explicit options.
#include "regex_test_support.h"

#include <gtest/gtest.h>

namespace {

namespace rs = regex_syntax;

struct option_case {
    // The pattern is compiled with exactly the bits in `syntax`, so a row can switch one option on
    // or leave all of them off with 0.
    const char* pattern;
    std::uint64_t syntax;
    const char* subject;
    int start;  // where a forward search over the whole subject finds a match; -1 none
};

void PrintTo(const option_case& c, std::ostream* out)
{
    *out << "pattern \"" << c.pattern << "\" syntax 0x" << std::hex << c.syntax << " subject \"" << c.subject << "\"";
}

class RegexSyntaxOptions : public testing::TestWithParam<option_case> {};

TEST_P(RegexSyntaxOptions, SearchStartsWhereTheOptionsSay)
{
    const option_case& c = GetParam();
    syntax_pattern pattern(c.pattern, c.syntax);
    ASSERT_EQ(pattern.message(), nullptr);
    // The length is counted up to the terminating zero byte, so the subjects in these tables
    // cannot contain one. Passing it as the range as well lets the search try each start from 0 up
    // to the end of the subject.
    const int size = static_cast<int>(std::char_traits<char>::length(c.subject));
    EXPECT_EQ(regex_search(pattern.get(), c.subject, size, 0, size, nullptr), c.start);
}

constexpr std::uint64_t B = rs::posix_basic;
constexpr std::uint64_t E = rs::posix_extended;

// Most subjects hold both what the operator reading would match and what the literal reading
// matches, so the start tells them apart. With "xa+" on "xaa xa+", a repeating "+" would match at
// 0, while the literal text is first found at 4.
INSTANTIATE_TEST_SUITE_P(
    OperatorBits, RegexSyntaxOptions,
    testing::Values(option_case{"xa+", E | rs::limited_operators, "xaa xa+", 4},
                    option_case{"xa?", E | rs::limited_operators, "x xa?", 2},
                    option_case{"a|b", E | rs::limited_operators, "b a|b", 2},
                    option_case{"a\\|b", B | rs::limited_operators, "b a|b", 2},
                    option_case{"a\nb", B | rs::newline_alternates | rs::limited_operators, "b a\nb", 2},
                    option_case{"x\\(a\\)\\1", B | rs::no_back_references, "xaa xa1", 4},
                    option_case{"\\w", B | rs::no_extension_operators, "a w", 2},
                    option_case{"\\<b", B | rs::no_extension_operators, " b<b", 2},
                    option_case{"\\`a", B | rs::no_extension_operators, "a`a", 1},
                    option_case{"x\\'", B | rs::no_extension_operators, "x x'", 2},
                    option_case{"a^b", B | rs::anchors_anywhere, "a^b", -1}, option_case{"a$b", 0, "a$b", 0},
                    option_case{"a)", 0 | rs::stray_close_paren_literal, "a)", 0}, option_case{"a+", 0, "aa+", 0},
                    option_case{"a\\+", 0, "aa+", 1},
                    option_case{"xa\\+b", rs::plus_question_need_backslash, "xa+b xaab", 5}));

// The "[[=abcde=]]]" row shows how a rejected name is read: the first "]" closes the list and the
// other two are literal. In "x=] e]]" the "=" at 1 has just one "]" after it, so the match starts
// at the "e" at 4.
INSTANTIATE_TEST_SUITE_P(
    BracketDetails, RegexSyntaxOptions,
    testing::Values(option_case{"[b-a]x", 0, "ax bx [x", -1},      // an empty range without the error bit
                    option_case{"[[=abcde=]]]", E, "x=] e]]", 4},  // too long a name: "[" and "=" are members
                    option_case{"[[.x.]-z]", E, "wy", 1},          // a collating element starts a range
                    option_case{"[[:alpha:]-]", E, "1-", 1},       // "-" before "]" is a member
                    option_case{"[[:alpha:]]", 0, "a:]", 1},       // without named classes, "[:alpha:]" are members
                    option_case{"[^a]", E | rs::negated_lists_exclude_newline, "\nb", 1}));

TEST(RegexSyntaxOptions, RangesAfterClassesAreInvalid)
{
    for (const char* text : {"[[=a=]-c]", "[[:alpha:]-z]", "[a-c-e]"}) {
        // Each text puts something other than a single character before the "-", a class or the
        // end of an earlier range, and must fail to compile with this message.
        syntax_pattern pattern(text, E);
        EXPECT_STREQ(pattern.message(), "Invalid range end") << text;
    }
}

TEST(RegexSyntaxOptions, SearchBoundsAreClipped)
{
    syntax_pattern pattern("b", E);
    ASSERT_EQ(pattern.message(), nullptr);
    // A start outside 0 to 4 finds nothing, whatever the range. A range that runs too far is cut
    // at the nearer end of the subject instead: from 2, a range of 100 still finds the "b" at 3.
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, -1, 4, nullptr), -1);
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, 5, -5, nullptr), -1);
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, 2, 100, nullptr), 3);
    // A negative range tries earlier starts: 2 holds "a", then 1 holds "b". A range of 0 tries the
    // given start alone.
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, 2, -100, nullptr), 1);
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, 2, 0, nullptr), -1);
    EXPECT_EQ(regex_search(pattern.get(), "abab", 4, 3, 0, nullptr), 3);
}

TEST(RegexSyntaxOptions, BytesAtOrAfterTheStopAreNotSeen)
{
    syntax_pattern pattern("ab$", E);
    ASSERT_EQ(pattern.message(), nullptr);
    // The subject "abc" stopped after "ab": "$" matches at the stop.
    EXPECT_EQ(regex_match_two(pattern.get(), "a", 1, "bc", 2, 0, nullptr, 2), 2);
    // Here the third byte lies at the stop, so the match fails although "c" is present in the
    // second piece. With the stop moved to 4, the search matches across the seam between "xa" and
    // "bc".
    syntax_pattern longer("abc", E);
    ASSERT_EQ(longer.message(), nullptr);
    EXPECT_EQ(regex_match_two(longer.get(), "a", 1, "bc", 2, 0, nullptr, 2), -1);
    EXPECT_EQ(regex_search_two(longer.get(), "xa", 2, "bc", 2, 0, 4, nullptr, 4), 1);
}

}  // namespace
