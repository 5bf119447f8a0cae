// Repetition as POSIX defines it: counted loops that backtrack into earlier
// iterations, loops over groups that can match nothing, and the longest
// match over every way of splitting the subject between iterations.
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct span_case {
    const char* pattern;
    int compile_flags;
    const char* subject;
    const char* spans;  // the whole match and every group, or "NOMATCH"
};

void PrintTo(const span_case& c, std::ostream* out)
{
    *out << "pattern \"" << c.pattern << "\" subject \"" << c.subject << "\" flags " << c.compile_flags;
}

class RegexRepetition : public testing::TestWithParam<span_case> {};

TEST_P(RegexRepetition, MatchesWithPosixSpans)
{
    const span_case& c = GetParam();
    compiled_pattern pattern(c.pattern, c.compile_flags);
    ASSERT_EQ(pattern.code(), REG_OK);
    EXPECT_EQ(pattern.spans(c.subject, pattern.get()->re_nsub), c.spans);
}

constexpr int B = 0;
constexpr int E = REG_EXTENDED;

// Backtracking into an earlier iteration must see the counts that iteration
// had, not the ones a later iteration left behind.
INSTANTIATE_TEST_SUITE_P(CountsRestoredOnBacktracking, RegexRepetition,
                         testing::Values(span_case{"^(a|ab){2}$", E, "ab", "NOMATCH"},
                                         span_case{"(a|[ab]){2}", E, "a", "NOMATCH"},
                                         span_case{"(.+){2}", E, "ab", "(0,2)(1,2)"},
                                         span_case{"x(aa|a){2}y", E, "xaay", "(0,4)(2,3)"},
                                         span_case{"^(a|ab){2}$", E, "aab", "(0,3)(1,3)"},
                                         span_case{"(a|ab){2,3}c", E, "ababac", "(0,6)(4,5)"},
                                         span_case{"^(a|ab){1,2}b$", E, "aab", "(0,3)(1,2)"},
                                         span_case{"((a|ab){2}){2}$", E, "aabaab", "(0,6)(3,6)(4,6)"},
                                         span_case{"\\(a\\|ab\\)\\{2\\}c", B, "abac", "(0,4)(2,3)"},
                                         span_case{"([ab]{2}|a){2}b", E, "aaab", "(0,4)(2,3)"}));

// A counted loop past its required iterations stops once an iteration
// matched nothing, as an unbounded star does.
INSTANTIATE_TEST_SUITE_P(
    EmptyIterationsEndCountedLoops, RegexRepetition,
    testing::Values(span_case{"(a*){0,}", E, "b", "(0,0)(0,0)"}, span_case{"(a*){0,}", E, "", "(0,0)(0,0)"},
                    span_case{"(a?){2,}b", E, "b", "(0,1)(0,0)"}, span_case{"(a?){2,}b", E, "ab", "(0,2)(1,1)"},
                    span_case{"X(.?){1,}Y", E, "XY", "(0,2)(1,1)"}, span_case{"(a*){3,}b", E, "ab", "(0,2)(1,1)"},
                    span_case{"(a*){2,}b", E, "aab", "(0,3)(2,2)"}, span_case{"(a*){1,3}b", E, "b", "(0,1)(0,0)"},
                    span_case{"a*{0,}b", E, "b", "(0,1)"}, span_case{"x(a?){0,}y", E, "xy", "(0,2)(1,1)"},
                    span_case{"\\(a*\\)\\{1,\\}b", B, "b", "(0,1)(0,0)"},
                    span_case{"((a)|b*){0,}c", E, "c", "(0,1)(0,0)(?,?)"}));

// A loop at the end of the pattern may stop after any iteration, but an
// iteration that took a longer choice can still hide the longest match.
INSTANTIATE_TEST_SUITE_P(
    LongestMatchThroughEveryIteration, RegexRepetition,
    testing::Values(span_case{"(x.?)+", E, "ababbxxb", "(5,8)(6,8)"}, span_case{"(x.?)*", E, "xxb", "(0,3)(1,3)"},
                    span_case{"(a|ab)*", E, "abab", "(0,4)(2,4)"}, span_case{"(ab|a)+", E, "aabab", "(0,5)(3,5)"},
                    span_case{"(a|ab)(c|bcd)*", E, "abcd", "(0,4)(0,1)(1,4)"},
                    span_case{"x(a|ab)*", E, "xabab", "(0,5)(3,5)"}, span_case{"(ab)*", E, "ababa", "(0,4)(2,4)"},
                    span_case{"\\(x.\\{0,1\\}\\)*", B, "xxb", "(0,3)(1,3)"},
                    span_case{"(x.?){1,}", E, "xxb", "(0,3)(1,3)"}));

// A search that skips the rest of a run of a leading loop's bytes after a
// failed attempt still finds the leftmost match.
INSTANTIATE_TEST_SUITE_P(
    SearchPastRunsOfALeadingLoop, RegexRepetition,
    testing::Values(span_case{"[a-z]+ing", E, "xstrin string", "(7,13)"},
                    span_case{"([a-z]+)_([a-z]+)\\(", E, "ab_c cd_ef(", "(5,11)(5,7)(8,10)"},
                    span_case{"[a-c]*c", E, "abab c", "(5,6)"}, span_case{"a+b", E, "aaab", "(0,4)"},
                    span_case{"x*(y|xy)", E, "xxy", "(0,3)(2,3)"}, span_case{"[ab]+\\>", E, "ab-ab", "(0,2)"},
                    span_case{"[^x]+x$", E, "axbx", "(2,4)"}, span_case{"([a-z])+\\1", E, "abcc", "(0,4)(2,3)"}));

// A search gives up at once on a subject without the literal every match
// holds; literals inside alternatives and optional parts are not required.
INSTANTIATE_TEST_SUITE_P(
    SearchForTheLiteralEveryMatchHolds, RegexRepetition,
    testing::Values(span_case{"a(b|c)d", E, "xacd", "(1,4)(2,3)"}, span_case{"(ab)+c", E, "ababc", "(0,5)(2,4)"},
                    span_case{"x?yz", E, "ayz", "(1,3)"}, span_case{"(a|bc)*d", E, "bcbcd", "(0,5)(2,4)"},
                    span_case{"(foo|bar)x{0,2}baz", E, "barbaz", "(0,6)(0,3)"},
                    span_case{"(ab){0}c", E, "c", "(0,1)(?,?)"}, span_case{"a+bc", E, "aab", "NOMATCH"},
                    span_case{"\\(ab\\)*\\(cd\\)\\{1,\\}e", B, "cdcde", "(0,5)(?,?)(2,4)"}));

// A loop takes an iteration that matches nothing only as its first one or
// when its count requires it: the groups report the last real iteration.
INSTANTIATE_TEST_SUITE_P(
    NoEmptyIterationAfterTheLast, RegexRepetition,
    testing::Values(
        span_case{"(a*)*", E, "a", "(0,1)(0,1)"}, span_case{"(a*)+", E, "a", "(0,1)(0,1)"},
        span_case{"([ab]*)*", E, "ab", "(0,2)(0,2)"}, span_case{"([^b]*)*", E, "a", "(0,1)(0,1)"},
        span_case{"\\(a*\\)*\\(x\\)", B, "ax", "(0,2)(0,1)(1,2)"},
        span_case{"X(.?){0,}Y", E, "X1234567Y", "(0,9)(7,8)"}, span_case{"X(.?){1,}Y", E, "X1234567Y", "(0,9)(7,8)"},
        span_case{"X(.?){7,}Y", E, "X1234567Y", "(0,9)(7,8)"}, span_case{"X(.?){8,}Y", E, "X1234567Y", "(0,9)(8,8)"},
        span_case{"(a*)*", E, "b", "(0,0)(0,0)"}, span_case{"(a*){2,}b", E, "b", "(0,1)(0,0)"},
        // The first pass of "+" is required, as that of "{1,}": an empty one
        // does not end the loop.
        span_case{"(()|c)+\\2", E, "c", "(0,1)(0,1)(0,0)"}, span_case{"(()|c){1,}\\2", E, "c", "(0,1)(0,1)(0,0)"}));

// A group inside an alternative that failed takes no part in the match,
// counted or not.
INSTANTIATE_TEST_SUITE_P(FailedAlternativeLeavesItsGroupsUnset, RegexRepetition,
                         testing::Values(span_case{"(b){1}c|b", E, "b", "(0,1)(?,?)"},
                                         span_case{"(b)c|b", E, "b", "(0,1)(?,?)"},
                                         span_case{"([ab]){1}bb|b$", E, "cbb", "(2,3)(?,?)"},
                                         span_case{"(a){1,2}x|a(b){0,1}", E, "ab", "(0,2)(?,?)(1,2)"},
                                         // A loop at the end drops its failure points: the groups they saved
                                         // are still restored on backtracking past them.
                                         span_case{"(a|acbb)(c)*", E, "acbb", "(0,4)(0,4)(?,?)"}));

// A group and the group it wraps end an iteration together, and no span
// ends before it starts.
INSTANTIATE_TEST_SUITE_P(NestedGroupsAgree, RegexRepetition,
                         testing::Values(span_case{"((a*)){2}", E, "a", "(0,1)(1,1)(1,1)"},
                                         span_case{"(([[:alpha:]])*)*a", E, "bac", "(0,2)(0,1)(0,1)"},
                                         span_case{"((a)*)*b", E, "aab", "(0,3)(0,2)(1,2)"}));

// A back-reference sees what its group matched on the path that matched.
INSTANTIATE_TEST_SUITE_P(
    BackReferencesToRepeatedGroups, RegexRepetition,
    testing::Values(span_case{"\\(\\(.\\{2\\}\\)*\\(\\)\\)*\\2", B, "babc", "NOMATCH"},
                    span_case{"^.\\(\\(\\(a*\\)\\)\\{2\\}\\2b\\)", B, "bab", "(0,3)(1,3)(2,2)(2,2)"},
                    span_case{"^\\(\\(\\(.*\\)\\{1,\\}\\)\\)\\{2,2\\}a\\{0,1\\}\\2", B, "b", "(0,1)(1,1)(1,1)(1,1)"},
                    span_case{"\\(a*\\)*\\1", B, "aaa", "(0,3)(1,2)"}));

}  // namespace
