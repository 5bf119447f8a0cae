/*
 * Checks which part of a subject a pattern matches under basic and extended syntax, case folding
 * and newline handling. The tables feed one parameterized test, which compiles each pattern with
 * its flags and compares the whole match as text. The separate tests below instead compile with
 * explicit syntax options and check the start that `regex_search` returns, with lengths passed by
 * hand so that zero bytes can take part.
 */
#include "regex_test_support.h"

#include <gtest/gtest.h>

namespace {

struct match_case {
    const char* pattern;
    int compile_flags;
    const char* subject;
    // Offsets are half open: "(1,4)" covers bytes 1, 2 and 3, and "(0,0)" is an empty match at the
    // start, which differs from "NOMATCH".
    const char* spans;  // whole match, or "NOMATCH"
    // The default lets rows leave this out; the rows that set it pass REG_NOTBOL or REG_NOTEOL to
    // the match, not to the compilation.
    int match_flags = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct for failures to show readable parameters.
void PrintTo(const match_case& c, std::ostream* out)
{
    *out << "pattern \"" << c.pattern << "\" subject \"" << c.subject << "\" flags " << c.compile_flags;
}

class RegexWholeMatch : public testing::TestWithParam<match_case> {};

TEST_P(RegexWholeMatch, FindsTheLeftmostLongestMatch)
{
    const match_case& c = GetParam();
    compiled_pattern pattern(c.pattern, c.compile_flags);
    // An assertion rather than an expectation: a pattern that failed to compile must not go on to
    // be matched.
    ASSERT_EQ(pattern.code(), REG_OK);
    // The 0 asks for no groups, so a pattern such as "\\(ab\\)*c" is still compared with a single
    // span.
    EXPECT_EQ(pattern.spans(c.subject, 0, c.match_flags), c.spans);
}

// Basic syntax is the absence of REG_EXTENDED, so other flags can be used alone or combined with
// either constant.
constexpr int B = 0;
constexpr int E = REG_EXTENDED;

// Several rows depend on position. A "*" with nothing before it is a literal, so "*a" matches
// bytes 1 to 2 of "x*a"; "^" and "$" in the middle of a pattern are literals too. In "\\(a\\1\\)"
// the group is still open when "\\1" is read, so it stands for the character "1" and matches "a1".
INSTANTIATE_TEST_SUITE_P(BasicSyntax, RegexWholeMatch,
                         testing::Values(match_case{"a+b", B, "aa+b", "(1,4)"}, match_case{"a\\+b", B, "aab", "(0,3)"},
                                         match_case{"a?", B, "a?", "(0,2)"}, match_case{"a\\?b", B, "b", "(0,1)"},
                                         match_case{"a|b", B, "a|b", "(0,3)"}, match_case{"a\\|b", B, "b", "(0,1)"},
                                         match_case{"\\(ab\\)*c", B, "ababc", "(0,5)"},
                                         match_case{"(ab)", B, "(ab)", "(0,4)"}, match_case{"a{2}", B, "a{2}", "(0,4)"},
                                         match_case{"a\\{2\\}", B, "aaa", "(0,2)"}, match_case{"*a", B, "x*a", "(1,3)"},
                                         match_case{"\\(*a\\)", B, "*a", "(0,2)"}, match_case{"a^b", B, "a^b", "(0,3)"},
                                         match_case{"a$b", B, "a$b", "(0,3)"}, match_case{"\\(^a\\)", B, "a", "(0,1)"},
                                         match_case{"x\\|^a", B, "a", "(0,1)"},
                                         match_case{"\\(a\\)\\1", B, "xaa", "(1,3)"},
                                         match_case{"\\(a\\1\\)", B, "a1", "(0,2)"},
                                         match_case{"\\(a*\\)b\\1", B, "aabaa", "(0,5)"},
                                         match_case{"\\w\\W", B, "a-", "(0,2)"}, match_case{"\\<b", B, "ab b", "(3,4)"},
                                         match_case{"b\\>", B, "ba b", "(3,4)"}, match_case{"\\bx", B, "ax x", "(3,4)"},
                                         match_case{"a\\Bb", B, "ab", "(0,2)"}, match_case{"\\`a", B, "aa", "(0,1)"},
                                         match_case{"a\\'", B, "aa", "(1,2)"}, match_case{".", B, "\n", "(0,1)"}));

// In "a|ab|abc" the longest alternative wins, not the first: "abcd" gives "(0,3)". Anchors keep
// their meaning anywhere here, so "x^a" cannot match its own text. In the list rows, "[]-a]" is a
// range from "]" to "a", which takes in "^", and "[\\n]" holds a backslash and an "n", not a
// newline.
INSTANTIATE_TEST_SUITE_P(
    ExtendedSyntax, RegexWholeMatch,
    testing::Values(match_case{"a+b", E, "xaab", "(1,4)"}, match_case{"a\\+b", E, "a+b", "(0,3)"},
                    match_case{"colou?r", E, "color", "(0,5)"}, match_case{"(ab|cd)+", E, "abcdab", "(0,6)"},
                    match_case{"a{2,3}", E, "aaaa", "(0,3)"}, match_case{"a{2,}", E, "aaaaa", "(0,5)"},
                    match_case{"(a){0}b", E, "ab", "(1,2)"}, match_case{"a{0}", E, "a", "(0,0)"},
                    match_case{"a)", E, "a)", "(0,2)"}, match_case{"\\(a\\)", E, "(a)", "(0,3)"},
                    match_case{"a\\{2\\}", E, "a{2}", "(0,4)"}, match_case{"x^a", E, "x^a", "NOMATCH"},
                    match_case{"a$b", E, "a$b", "NOMATCH"}, match_case{"a|ab|abc", E, "abcd", "(0,3)"},
                    match_case{"[[:digit:]]+", E, "ab123c", "(2,5)"}, match_case{"[[:alpha:]]+", E, "12abZ3", "(2,5)"},
                    match_case{"[^[:space:]]+", E, "  ab ", "(2,4)"}, match_case{"[[.-.]a]+", E, "x-a-", "(1,4)"},
                    match_case{"[[=b=]]", E, "abc", "(1,2)"}, match_case{"[[:a]+", E, "x[:a", "(1,4)"},
                    match_case{"[]-a]+", E, "]^a", "(0,3)"}, match_case{"[\\n]+", E, "a\\n", "(1,3)"},
                    match_case{"[a-c-]+", E, "x-ab", "(1,4)"}, match_case{"\\.", E, "a.", "(1,2)"}));

// Folding reaches beyond plain letters: "[^a]" also refuses "A", the upper and lower classes each
// accept both cases, and a back-reference may repeat its group in the other case, so "aA" matches
// in full.
INSTANTIATE_TEST_SUITE_P(
    CaseFolding, RegexWholeMatch,
    testing::Values(match_case{"ABC", E | REG_ICASE, "abc", "(0,3)"}, match_case{"abc", E | REG_ICASE, "ABC", "(0,3)"},
                    match_case{"abc", E, "ABC", "NOMATCH"}, match_case{"[A-C]+", E | REG_ICASE, "xbCa", "(1,4)"},
                    match_case{"[^a]", REG_ICASE, "A", "NOMATCH"},
                    match_case{"[[:upper:]]+", E | REG_ICASE, "aBc", "(0,3)"},
                    match_case{"[[:lower:]]+", E | REG_ICASE, "AbC", "(0,3)"},
                    match_case{"[[:upper:]]+", E, "aBc", "(1,2)"}, match_case{"\\(a\\)\\1", REG_ICASE, "aA", "(0,2)"}));

// REG_NEWLINE stops "." and negated lists from taking a newline, but one written in the pattern
// still matches: "x.*\nc" covers "xab\nc". REG_NOTBOL and REG_NOTEOL affect just the ends of the
// subject, so with REG_NEWLINE "^a" skips to 3 in "xa\na", right after the newline.
INSTANTIATE_TEST_SUITE_P(
    Newlines, RegexWholeMatch,
    testing::Values(match_case{"^b", E | REG_NEWLINE, "a\nb", "(2,3)"}, match_case{"^b", E, "a\nb", "NOMATCH"},
                    match_case{"a$", E | REG_NEWLINE, "a\nb", "(0,1)"}, match_case{"a$", E, "a\nb", "NOMATCH"},
                    match_case{"a.b", E | REG_NEWLINE, "a\nb", "NOMATCH"}, match_case{"a.b", E, "a\nb", "(0,3)"},
                    match_case{"a[^x]b", E | REG_NEWLINE, "a\nb", "NOMATCH"}, match_case{"a[^x]b", E, "a\nb", "(0,3)"},
                    match_case{"a.*", E | REG_NEWLINE, "ab\ncd", "(0,2)"}, match_case{".*\nc", E, "ab\ncd", "(0,4)"},
                    match_case{"x.*\nc", E | REG_NEWLINE, "xab\ncd", "(0,5)"}, match_case{"a\nb", B, "a\nb", "(0,3)"},
                    match_case{"^a", E, "a", "NOMATCH", REG_NOTBOL},
                    match_case{"^a", E | REG_NEWLINE, "xa\na", "(3,4)", REG_NOTBOL},
                    match_case{"a$", E, "a", "NOMATCH", REG_NOTEOL},
                    match_case{"a$", E | REG_NEWLINE, "a\nx", "(0,1)", REG_NOTEOL}, match_case{"^$", E, "", "(0,0)"},
                    match_case{"$", E, "abc", "(3,3)"}));

TEST(RegexWholeMatch, NewlineAlternatesWhenTheOptionsSaySo)
{
    syntax_pattern pattern("ab\ncd", regex_syntax::posix_basic | regex_syntax::newline_alternates);
    // The pattern reads as "ab" or "cd". A literal newline would find nothing in "xcd"; the second
    // alternative is found at 1.
    ASSERT_EQ(pattern.message(), nullptr);
    EXPECT_EQ(regex_search(pattern.get(), "xcd", 3, 0, 3, nullptr), 1);
}

TEST(RegexWholeMatch, OperatorsWithNothingBeforeThemRepeatNothingWhenAllowed)
{
    syntax_pattern pattern("*a", regex_syntax::operators_anywhere);
    ASSERT_EQ(pattern.message(), nullptr);
    // The answer separates the two readings: a literal "*" would match at 0, while an operator
    // that repeats nothing leaves just "a", found at 1.
    EXPECT_EQ(regex_search(pattern.get(), "*a", 2, 0, 2, nullptr), 1);
}

TEST(RegexWholeMatch, MalformedIntervalIsLiteralWhenAllowed)
{
    // The interval has no valid bounds or closing brace, so the brace and all after it become
    // ordinary characters and the whole text is found after the "z".
    syntax_pattern pattern("a{,x", regex_syntax::posix_extended | regex_syntax::invalid_interval_literal);
    ASSERT_EQ(pattern.message(), nullptr);
    EXPECT_EQ(regex_search(pattern.get(), "za{,x", 5, 0, 5, nullptr), 1);
}

TEST(RegexWholeMatch, EscapesInListsWhenTheOptionsSaySo)
{
    // The backslash makes the first "]" a member and the second closes the list. Without this
    // option the list would hold a backslash and end at the first "]", and the subject would not
    // match.
    syntax_pattern pattern("[\\]]", regex_syntax::posix_extended | regex_syntax::escape_in_lists);
    ASSERT_EQ(pattern.message(), nullptr);
    EXPECT_EQ(regex_search(pattern.get(), "a]", 2, 0, 2, nullptr), 1);
    // With escapes on, a backslash at the very end has nothing to escape, and that is the error
    // reported rather than the unclosed list.
    syntax_pattern trailing("[\\", regex_syntax::posix_extended | regex_syntax::escape_in_lists);
    EXPECT_STREQ(trailing.message(), "Trailing backslash");
}

TEST(RegexWholeMatch, DotSkipsNulInBothPresets)
{
    for (const std::uint64_t syntax : {regex_syntax::posix_basic, regex_syntax::posix_extended}) {
        syntax_pattern pattern("a.c", syntax);
        ASSERT_EQ(pattern.message(), nullptr);
        // If "." accepted a zero byte the match would start at 0; the expected 3 is the "abc"
        // after it.
        const char subject[] = {'a', '\0', 'c', 'a', 'b', 'c'};
        EXPECT_EQ(regex_search(pattern.get(), subject, 6, 0, 6, nullptr), 3);
    }
}

TEST(RegexWholeMatch, PatternBytesMayIncludeNul)
{
    const char text[] = {'a', '\0', 'b'};
    // The explicit length carries the zero byte and the "b" into the pattern; a string built from
    // a plain pointer would end after the "a".
    syntax_pattern pattern(std::string(text, 3), regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    const char subject[] = {'x', 'a', '\0', 'b'};
    EXPECT_EQ(regex_search(pattern.get(), subject, 4, 0, 4, nullptr), 1);
}

}  // namespace
