// Match spans and group registers of the POSIX interface, as tables.
#include "fileutils/pattern.h"
#include "pattern_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Basic syntax has no flag of its own; it is what applies when REG_EXTENDED is absent.
constexpr int BRE = 0;
constexpr int ERE = REG_EXTENDED;

// One row of a table. The expected text lists the whole match and then each group as "(start,end)"
// in bytes, with "(?,?)" for a group that took no part, or is "NOMATCH".
struct match_case {
    const char* pattern;
    int cflags;
    const char* subject;
    int eflags;
    const char* expected;
};

// The count is passed along because the table arrives as a plain pointer. A mismatch does not end
// the loop, so one run shows all the rows that fail.
void run_table(const match_case* cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const match_case& c = cases[i];
        // All rows fail on this same source line, so the message has to name the pattern, flags
        // and subject.
        EXPECT_EQ(match_text(c.pattern, c.cflags, c.subject, c.eflags), c.expected)
            << "pattern \"" << c.pattern << "\" flags " << c.cflags << " subject \"" << c.subject << "\" eflags "
            << c.eflags;
    }
}

// The leftmost start wins first, then the longest end: "a*" on "baa" gives the empty match at 0,
// not the two letters at 1, and "x|xy" takes both letters although "x" stands first. A repeated
// group reports its last pass, so "(a?)*" on "aa" gives (1,2), with no extra empty pass after it.
const match_case syntax_cases[] = {
    {"", BRE, "abc", 0, "(0,0)"},
    {"", ERE, "", 0, "(0,0)"},
    {"*a", BRE, "x*a", 0, "(1,3)"},
    {"^*", BRE, "*x", 0, "(0,1)"},
    {"a\\+", BRE, "aa+", 0, "(0,2)"},
    {"a+", BRE, "aa+", 0, "(1,3)"},
    {"a+", ERE, "baab", 0, "(1,3)"},
    {"a?b", ERE, "xab", 0, "(1,3)"},
    {"a|b|c", ERE, "xxc", 0, "(2,3)"},
    {"a\\|b", BRE, "a|b", 0, "(0,1)"},
    {"a|b", BRE, "a|b", 0, "(0,3)"},
    {"a)", ERE, "xa)", 0, "(1,3)"},
    {")", ERE, "()", 0, "(1,2)"},
    {"\\(ab\\)*c", BRE, "ababc", 0, "(0,5)(2,4)"},
    {"(ab)*c", BRE, "(ab))c", 0, "(0,6)"},
    {"x|xy", ERE, "xy", 0, "(0,2)"},
    {"a*", ERE, "baa", 0, "(0,0)"},
    {"(a|ab)(c|bcd)", ERE, "abcd", 0, "(0,4)(0,1)(1,4)"},
    {"(a*)*", ERE, "b", 0, "(0,0)(0,0)"},
    {"(a?)*", ERE, "aa", 0, "(0,2)(1,2)"},
    {"(a)|b", ERE, "b", 0, "(0,1)(?,?)"},
    {"((a))", ERE, "a", 0, "(0,1)(0,1)(0,1)"},
    {"(a)(b)?", ERE, "a", 0, "(0,1)(0,1)(?,?)"},
    // A group closed empty before the end under an anchor's condition.
    {"(^)*", ERE, "-", 0, "(0,0)(0,0)"},
    {"(^)?", ERE, "-", 0, "(0,0)(0,0)"},
    {"(^|a)*", ERE, "b", 0, "(0,0)(0,0)"},
    {"(\\b)*", ERE, "-", 0, "(0,0)(?,?)"},
    {"(a|b)*", ERE, "abba", 0, "(0,4)(3,4)"},
    {"(wee|week)(knights|night)", ERE, "weeknights", 0, "(0,10)(0,3)(3,10)"},
    {"a.c", ERE, "a\nc", 0, "(0,3)"},
    {"a.c", ERE | REG_NEWLINE, "a\nc", 0, "NOMATCH"},
    {"[^x]", ERE | REG_NEWLINE, "\n", 0, "NOMATCH"},
    {"[^x]", ERE, "\n", 0, "(0,1)"},
};

// A group repeated by count also reports its last pass: "(ab){1,2}" on "ababab" stops after two
// and gives (2,4). In "(a?){3,}b" on "aab" two passes take the letters, and the third, needed for
// the minimum, is empty at 2. Unescaped braces are ordinary characters in basic syntax.
const match_case interval_cases[] = {
    {"a{2}", ERE, "aaa", 0, "(0,2)"},
    {"a{2,}", ERE, "aaaa", 0, "(0,4)"},
    {"a{,3}", ERE, "aaaa", 0, "(0,3)"},
    {"a{0,3}", ERE, "aaaa", 0, "(0,3)"},
    {"a{2,4}", ERE, "a", 0, "NOMATCH"},
    {"a{2,4}", ERE, "aaaaa", 0, "(0,4)"},
    {"a{0}b", ERE, "ab", 0, "(1,2)"},
    {"(ab){1,2}", ERE, "ababab", 0, "(0,4)(2,4)"},
    {"a\\{1,2\\}", BRE, "aaa", 0, "(0,2)"},
    {"a{1,2}", BRE, "a{1,2}", 0, "(0,6)"},
    {"([ab]{2}){2}", ERE, "abba", 0, "(0,4)(2,4)"},
    // The last pass a minimum count needs is reported even when empty.
    {"X(.?){8,}Y", ERE, "X1234567Y", 0, "(0,9)(8,8)"},
    {"(a?){3,}b", ERE, "aab", 0, "(0,3)(2,2)"},
    {"(a?){2,3}", ERE, "a", 0, "(0,1)(1,1)"},
    {"(a?){3}(a?)*", ERE, "aa", 0, "(0,2)(2,2)(2,2)"},
};

// A "]" right after the opening bracket is an ordinary member, and so is a backslash anywhere
// inside. "[%--]" is the range from "%" to "-", which holds the comma, while "[a---]" is "a" and
// the range from "-" to itself, which does not.
const match_case bracket_cases[] = {
    {"[]a]", ERE, "]", 0, "(0,1)"},
    {"[]a]", ERE, "a", 0, "(0,1)"},
    {"[a-]", ERE, "-", 0, "(0,1)"},
    {"[%--]", ERE, ",", 0, "(0,1)"},
    {"[%--]", ERE, "a", 0, "NOMATCH"},
    {"[a---]", ERE, "-", 0, "(0,1)"},
    {"[a---]", ERE, ",", 0, "NOMATCH"},
    {"[^a-c]", ERE, "abcd", 0, "(3,4)"},
    {"[[:digit:]]+", ERE, "ab123c", 0, "(2,5)"},
    {"[[:alpha:][:digit:]]*", ERE, "a1!", 0, "(0,2)"},
    {"[[:space:]]", ERE, "a\tb", 0, "(1,2)"},
    {"[[:upper:]]", ERE, "aB", 0, "(1,2)"},
    {"[[:upper:]]", ERE | REG_ICASE, "a", 0, "(0,1)"},
    {"[[:lower:]]", ERE | REG_ICASE, "B", 0, "(0,1)"},
    {"[[:punct:]]", ERE, "a,", 0, "(1,2)"},
    {"[[:xdigit:]]*", ERE, "fF9g", 0, "(0,3)"},
    {"[[=a=]]", ERE, "ba", 0, "(1,2)"},
    {"[[.-.]]", ERE, "a-", 0, "(1,2)"},
    {"[\\]", ERE, "\\", 0, "(0,1)"},
    {"[a\\]x", BRE, "\\x", 0, "(0,2)"},
    {"\\w+", ERE, "  ab_1 ", 0, "(2,6)"},
    {"\\W", ERE, "ab c", 0, "(2,3)"},
    {"\\s\\S", ERE, "a b", 0, "(1,3)"},
    {"\\w", ERE | REG_ICASE, "_", 0, "(0,1)"},
};

// The reference can decide where a match starts and how long its group is. "(a*)\1b" on "aaab"
// needs an even number of letters before the "b", so it starts at 1. "(a+)\1+" splits six letters
// into 3 and 3, but seven is prime, so only a group of one letter reaches the end.
const match_case backref_cases[] = {
    {"\\(a*\\)\\1", BRE, "aaaa", 0, "(0,4)(0,2)"},
    {"\\(a\\)\\1", BRE, "xaa", 0, "(1,3)(1,2)"},
    {"\\(a\\)\\1", BRE, "ab", 0, "NOMATCH"},
    {"(a|b)\\1", ERE, "abba", 0, "(1,3)(1,2)"},
    {"()\\1*", ERE, "x", 0, "(0,0)(0,0)"},
    {"(a*)\\1b", ERE, "aaab", 0, "(1,4)(1,2)"},
    {"(.)(.)\\2\\1", ERE, "xabbay", 0, "(1,5)(1,2)(2,3)"},
    {"\\(ab*\\)c\\1", BRE, "abbcabb", 0, "(0,7)(0,3)"},
    {"(a|)\\1b", ERE, "b", 0, "(0,1)(0,0)"},
    {"(A)\\1", ERE | REG_ICASE, "aA", 0, "(0,2)(0,1)"},
    {"\\(a\\)*\\1", BRE, "aaa", 0, "(0,3)(1,2)"},
    {"(a)|b", ERE, "b", 0, "(0,1)(?,?)"},
    {"(a)\\1|b", ERE, "b", 0, "(0,1)(?,?)"},
    // Empty back-references at one position that lead to one another.
    {"^()\\1^\\1()", ERE, "aaab", 0, "(0,0)(0,0)(0,0)"},
    {"(^(a?)*)*\\1", ERE, "abbaba", 0, "(0,0)(0,0)(0,0)"},
    // The end node reached through the back-reference is not the first one
    // the accepting state holds.
    {"($)?*\\1", ERE, "bbbaabb", 0, "(7,7)(7,7)"},
    // Each copy of a repeated group has close nodes of its own.
    {"(a*)(a)+\\2", ERE, "baaab", 0, "(1,4)(1,2)(2,3)"},
    {"(a+)\\1+", ERE, "aaaaaa", 0, "(0,6)(0,3)"},
    {"(a+)\\1+", ERE, "aaaaaaa", 0, "(0,7)(0,1)"},
    // One more repetition before leaving one, also when a way was passed.
    {"()\\1(b*)++", ERE, "ba", 0, "(0,1)(0,0)(0,1)"},
    {"(b)\\1(a?)++", ERE, "bbab", 0, "(0,3)(0,1)(2,3)"},
    {"(a|b)(a?)++\\1", ERE, "abaaaaa", 0, "(2,7)(2,3)(5,6)"},
    // The longest end has no consistent path; a shorter one does.
    {"(a|ab)(c|bcd)\\2", ERE, "abcdbcdc", 0, "(0,7)(0,1)(1,4)"},
    {"\\(a*\\)b*\\1", BRE, "aabaa", 0, "(0,5)(0,2)"},
    {"(a*)b\\1$", ERE, "aabab", 0, "(4,5)(4,4)"},
    // A back-reference repeats the text, not the group's anchors.
    {"(^a)\\1", ERE, "aa", 0, "(0,2)(0,1)"},
    {"(\\<a)\\1", ERE, "aa", 0, "(0,2)(0,1)"},
    {"(a$)\\1", ERE, "aa", 0, "NOMATCH"},
    {"(a|b)\\1", ERE, "abxbb", 0, "(3,5)(3,4)"},
    // A later start sees the text before it.
    {"(\\<a)\\1", ERE, "baa aa", 0, "(4,6)(4,5)"},
    {"^(a)\\1", ERE | REG_NEWLINE, "baa\naa", 0, "(4,6)(4,5)"},
};

// REG_NEWLINE lets ^ and $ hold around newlines, but the buffer anchors \` and \' ignore it.
// REG_NOTBOL and REG_NOTEOL change only the ends of the subject: "^a" on "a\na" with REG_NOTBOL
// and REG_NEWLINE still matches at 2. Inside a basic pattern, as in "a^b" and "a$b", both signs
// are ordinary characters.
const match_case anchor_cases[] = {
    {"^b", ERE, "a\nb", 0, "NOMATCH"},
    {"^b", ERE | REG_NEWLINE, "a\nb", 0, "(2,3)"},
    {"a$", ERE, "a\nb", 0, "NOMATCH"},
    {"a$", ERE | REG_NEWLINE, "a\nb", 0, "(0,1)"},
    {"^$", ERE | REG_NEWLINE, "a\n\nb", 0, "(2,2)"},
    {"a$", ERE, "a", REG_NOTEOL, "NOMATCH"},
    {"^a", ERE, "a", REG_NOTBOL, "NOMATCH"},
    {"^a", ERE | REG_NEWLINE, "a\na", REG_NOTBOL, "(2,3)"},
    {"a^b", BRE, "a^b", 0, "(0,3)"},
    {"a$b", BRE, "a$b", 0, "(0,3)"},
    {"\\(^a\\)", BRE, "a", 0, "(0,1)(0,1)"},
    {"x\\|^a", BRE, "ba", 0, "NOMATCH"},
    {"a\\(b$\\)", BRE, "ab", 0, "(0,2)(1,2)"},
    {"\\<b", ERE, "ab b", 0, "(3,4)"},
    {"b\\>", ERE, "ba b", 0, "(3,4)"},
    {"\\bx", ERE, "ax x", 0, "(3,4)"},
    {"a\\B", ERE, "a ab", 0, "(2,3)"},
    {"\\`a", ERE, "a", 0, "(0,1)"},
    {"\\`a", ERE | REG_NEWLINE, "b\na", 0, "NOMATCH"},
    {"a\\'", ERE | REG_NEWLINE, "a\nb", 0, "NOMATCH"},
    {"a\\'", ERE, "ba", 0, "(1,2)"},
    // An anchor before nested loops that can repeat without input.
    {"()$a*+*", ERE, "b", 0, "(1,1)(1,1)"},
    // The left alternative first, also where it ends under a condition.
    {"$|^|()", ERE, "", 0, "(0,0)(?,?)"},
    {"()|$|^", ERE, "", 0, "(0,0)(0,0)"},
    // A word-boundary condition inside a loop that can return to it without
    // input still holds for what the loop reaches.
    {"(a|b*\\B)*-", ERE, "b-", 0, "(1,2)(?,?)"},
    {"(b*\\B)*-", ERE, "b-", 0, "(1,2)(?,?)"},
};

// Starts that fail inside a run of text, where later starts meet the
// states of earlier ones, and contexts read from the bytes around them.
const match_case failed_start_cases[] = {
    {"[a-z]+ing", ERE, "holmes morning", 0, "(7,14)"},
    {"x*y", ERE, "xxxxz xxy", 0, "(6,9)"},
    {"a[bc]*d|c", ERE, "abcbcbx c", 0, "(2,3)"},
    {"b+c|ab+d", ERE, "abbbbc", 0, "(1,6)"},
    {"\\bfoo", ERE, "xfoo foo", 0, "(5,8)"},
    {"foo\\>", ERE, "foox foo", 0, "(5,8)"},
    {"^b+$", ERE | REG_NEWLINE, "abb\nbb", 0, "(4,6)"},
    {"[a-z]+ing", ERE, "singing", REG_NOTBOL, "(0,7)"},
};

// Folding applies to pattern and subject alike, so "[^a]" refuses "A" too. It also reaches escaped
// letters: "\A" is just an "A" here and matches "a".
const match_case case_folding_cases[] = {
    {"abc", ERE | REG_ICASE, "xABC", 0, "(1,4)"},     {"[a-c]+", ERE | REG_ICASE, "xBaC", 0, "(1,4)"},
    {"[^a]", ERE | REG_ICASE, "A", 0, "NOMATCH"},     {"\\Ab", BRE | REG_ICASE, "ab", 0, "(0,2)"},
    {"(x)y", ERE | REG_ICASE, "XY", 0, "(0,2)(0,1)"},
};

}  // namespace

TEST(PatternMatch, Syntax) { run_table(syntax_cases, std::size(syntax_cases)); }
TEST(PatternMatch, Intervals) { run_table(interval_cases, std::size(interval_cases)); }
TEST(PatternMatch, BracketsAndClasses) { run_table(bracket_cases, std::size(bracket_cases)); }
TEST(PatternMatch, BackReferences) { run_table(backref_cases, std::size(backref_cases)); }
TEST(PatternMatch, Anchors) { run_table(anchor_cases, std::size(anchor_cases)); }
TEST(PatternMatch, FailedStarts) { run_table(failed_start_cases, std::size(failed_start_cases)); }
TEST(PatternMatch, CaseFolding) { run_table(case_folding_cases, std::size(case_folding_cases)); }

TEST(PatternExec, UnknownFlagsFailBeforeWritingSpans)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "a", 0), 0);
    // The value -7 is neither an offset nor the -1 of an unset span, so any write to the span
    // would show.
    match_span span{-7, -7};
    // The 8 is an exec flag the matcher does not know. The subject would match, so only the flag
    // can make the call fail.
    EXPECT_EQ(pattern_exec(&buffer, "a", 1, &span, 8), REG_BADPAT);
    EXPECT_EQ(span.start, -7);
    pattern_free(&buffer);
}

// Without spans wanted the back-references are still checked.
TEST(PatternExec, BackReferencesDecideWithoutSpans)
{
    EXPECT_EQ(match_text("(a)\\1", REG_EXTENDED, "xaa", 0, 1), "(1,3)");
    // Without the reference "a" alone would do; the answer is right only if \1 is compared with
    // the text even though no group is asked for.
    EXPECT_EQ(match_text("(a|b)\\1", REG_EXTENDED, "ab", 0, 1), "NOMATCH");
    EXPECT_EQ(match_text("(a|b)\\1", REG_EXTENDED | REG_NOSUB, "ab"), "NOMATCH");
    // The text matches at 1, so the result is not "NOMATCH", but with REG_NOSUB the requested span
    // is not filled in.
    EXPECT_EQ(match_text("(a|b)\\1", REG_EXTENDED | REG_NOSUB, "abb", 0, 1), "(?,?)");
}

TEST(PatternExec, NoSubexpressionsWritesNoSpan)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "(a)(b)", REG_EXTENDED | REG_NOSUB), 0);
    // The marker values tell a span that was left alone from one that was set to unset.
    match_span spans[3] = {{-7, -7}, {-7, -7}, {-7, -7}};
    EXPECT_EQ(pattern_exec(&buffer, "xab", 3, spans, 0), 0);
    EXPECT_EQ(spans[0].start, -7);
    // A missing match is still reported, so REG_NOSUB drops the positions but not the answer.
    EXPECT_EQ(pattern_exec(&buffer, "xa", 3, spans, 0), REG_NOMATCH);
    pattern_free(&buffer);
}

TEST(PatternExec, SurplusSpansAreUnset)
{
    // The pattern has only two spans to give, the match and one group; the other two must be set
    // to unset, not left as they were.
    EXPECT_EQ(match_text("(a)", ERE, "a", 0, 4), "(0,1)(0,1)(?,?)(?,?)");
    // With room for two spans the second group is left out, and the first two are unaffected.
    EXPECT_EQ(match_text("(a)(b)", ERE, "ab", 0, 2), "(0,2)(0,1)");
}

TEST(PatternExec, RangeGivenSearchesInsideTheSubject)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "^a", REG_EXTENDED), 0);
    // With PATTERN_RANGE_GIVEN the first span is input as well as output: it holds the range to
    // search and later receives the match.
    match_span span{2, 4};
    // The "a" is the first byte of the range, but ^ fails there because an "x" precedes it: the
    // range limits the search and does not make a new start of the subject.
    EXPECT_EQ(pattern_exec(&buffer, "xxab", 1, &span, PATTERN_RANGE_GIVEN), REG_NOMATCH);
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "a", REG_EXTENDED), 0);
    // Set again because the span passed to the earlier call also serves as its output.
    span = {2, 4};
    ASSERT_EQ(pattern_exec(&buffer, "xxab", 1, &span, PATTERN_RANGE_GIVEN), 0);
    // Offsets count from the start of the subject, not of the range, so this is 2 and not 0.
    EXPECT_EQ(span.start, 2);
    EXPECT_EQ(span.end, 3);
    // The subject need not end at the range: no byte past it is read.
    const char unterminated[4] = {'x', 'a', 'b', 'a'};
    // The range covers "xa". There is no terminating null, so the end has to come from the span
    // and not from the length of a string.
    span = {0, 2};
    ASSERT_EQ(pattern_exec(&buffer, unterminated, 1, &span, PATTERN_RANGE_GIVEN), 0);
    EXPECT_EQ(span.start, 1);
    pattern_free(&buffer);
}

TEST(PatternExec, RepeatedUseKeepsResults)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "(a|b)+c", REG_EXTENDED), 0);
    // Each round puts a failing search between two that match on the same buffer, so a result that
    // depended on what an earlier call left behind would change in the second or third round.
    for (int round = 0; round < 3; ++round) {
        match_span spans[2];
        ASSERT_EQ(pattern_exec(&buffer, "xxababc", 2, spans, 0), 0);
        // The group took "a", "b", "a", "b" in turn and reports the last, at byte 5; the "c" at 6
        // ends the match.
        EXPECT_EQ(spans_text(spans, 2), "(2,7)(5,6)");
        EXPECT_EQ(pattern_exec(&buffer, "ababab", 2, spans, 0), REG_NOMATCH);
    }
    pattern_free(&buffer);
}

TEST(PatternFirstBytes, MapAndEmptyMatches)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "x*", REG_EXTENDED), 0);
    // A pattern that matches the empty string can match in front of any byte, so the map has to
    // admit all 256; a search that skips bytes by the map would otherwise miss matches.
    EXPECT_TRUE(buffer.can_match_empty);
    for (int b = 0; b < 256; ++b)
        EXPECT_TRUE(buffer.first_byte_map[b]);
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "(b|cd)e", REG_EXTENDED), 0);
    EXPECT_FALSE(buffer.can_match_empty);
    // Only bytes that can begin a match are set. "d" and "e" occur in the pattern, but only after
    // another byte.
    EXPECT_TRUE(buffer.first_byte_map[static_cast<unsigned char>('b')]);
    EXPECT_TRUE(buffer.first_byte_map[static_cast<unsigned char>('c')]);
    EXPECT_FALSE(buffer.first_byte_map[static_cast<unsigned char>('d')]);
    EXPECT_FALSE(buffer.first_byte_map[static_cast<unsigned char>('e')]);
    pattern_free(&buffer);
    // The map is looked up with bytes of the subject as they stand, so both cases of the letter
    // have to be set although the matcher folds them to one.
    ASSERT_EQ(pattern_compile(&buffer, "B", REG_ICASE), 0);
    EXPECT_TRUE(buffer.first_byte_map[static_cast<unsigned char>('b')]);
    EXPECT_TRUE(buffer.first_byte_map[static_cast<unsigned char>('B')]);
    pattern_free(&buffer);
}
