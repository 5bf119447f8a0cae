// Runaway patterns fail with REG_ESPACE instead of overflowing the stack or
// exhausting memory.
#include "fileutils/pattern.h"
#include "pattern_search.h"
#include "pattern_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int compile_result(const std::string& pattern, int cflags = REG_EXTENDED)
{
    pattern_buffer buffer{};
    int err = pattern_compile(&buffer, pattern.c_str(), cflags);
    if (err == 0)
        pattern_free(&buffer);
    return err;
}

std::string repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// A text of the given length whose second half repeats the first, and
// whose first half repeats itself every 26 bytes.
std::string doubled_periodic_text(std::size_t length)
{
    std::string half(length / 2, ' ');
    for (std::size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<char>('a' + i * 7 % 26);
    return half + half;
}

// One search over the whole subject for the whole match and group 1: the
// spans, "NOMATCH" or "E", and the work it took.
struct counted_search {
    int err;
    std::string match;
    std::int64_t work;
};

counted_search search_counting_work(const char* pattern, int cflags, const std::string& subject)
{
    pattern_buffer buffer{};
    if (pattern_compile(&buffer, pattern, cflags) != 0)
        return {REG_BADPAT, "does not compile", 0};
    match_span spans[2];
    std::int64_t work = 0;
    const auto length = static_cast<std::int64_t>(subject.size());
    const int err = pattern_search_internal(&buffer, subject.data(), length, 0, length, length, 2, spans, 0, &work);
    pattern_free(&buffer);
    return {err, err == PATTERN_OK ? spans_text(spans, 2) : err == REG_NOMATCH ? "NOMATCH" : "E", work};
}

}  // namespace

TEST(PatternLimits, DeepNestingIsOutOfSpace)
{
    EXPECT_EQ(compile_result(repeat("(", 257) + "a" + repeat(")", 257)), REG_ESPACE);
    EXPECT_EQ(compile_result(repeat("(", 100000) + "a" + repeat(")", 100000)), REG_ESPACE);
    EXPECT_EQ(compile_result(repeat("\\(", 100000) + "a" + repeat("\\)", 100000), 0), REG_ESPACE);
    EXPECT_EQ(compile_result(repeat("(", 100000)), REG_ESPACE);
}

TEST(PatternLimits, ModerateNestingWorks)
{
    const std::string pattern = repeat("(", 256) + "a" + repeat(")", 256);
    EXPECT_EQ(match_text(pattern, REG_EXTENDED, "xa", 0, 2), "(1,2)(1,2)");
    const std::string alternatives = repeat("(a|", 200) + "b" + repeat(")", 200);
    EXPECT_EQ(match_text(alternatives, REG_EXTENDED, "b", 0, 1), "(0,1)");
}

TEST(PatternLimits, HugeIntervalExpansionsAreOutOfSpace)
{
    EXPECT_EQ(compile_result("(a{1000}){1000}"), REG_ESPACE);
    EXPECT_EQ(compile_result("((a{1,100}){1,100}){1,100}"), REG_ESPACE);
    EXPECT_EQ(compile_result("a{0,32767}"), REG_ESPACE);
    EXPECT_EQ(compile_result("(a?){5000}a{5000}"), REG_ESPACE);
    EXPECT_EQ(compile_result("\\(a\\{1000\\}\\)\\{1000\\}", 0), REG_ESPACE);
}

TEST(PatternLimits, LongOperatorRunsNeedNoDeepRecursion)
{
    EXPECT_EQ(match_text("a" + repeat("*", 200000), REG_EXTENDED, "aa"), "(0,2)");
    EXPECT_EQ(match_text("a" + repeat("$", 200), REG_EXTENDED, "a"), "(0,1)");
    EXPECT_EQ(match_text(repeat("a|", 2000) + "b", REG_EXTENDED, "b"), "(0,1)");
    EXPECT_EQ(match_text(repeat("a", 20000), REG_EXTENDED, "x" + repeat("a", 20000)), "(1,20001)");
    // Constructions whose closures grow with the square of their length.
    EXPECT_EQ(compile_result("a" + repeat("$", 200000)), REG_ESPACE);
    EXPECT_EQ(compile_result(repeat("a|", 100000) + "b"), REG_ESPACE);
}

// Each "+" applied on its own doubled the tree: sixteen of them took
// seconds to match, eighteen were out of space.
TEST(PatternLimits, RunsOfRepetitionOperatorsActAsOne)
{
    const std::string pluses = repeat("+", 30);
    EXPECT_EQ(match_text("a" + pluses, REG_EXTENDED, "baaab"), "(1,4)");
    EXPECT_EQ(match_text("ba+?*+?" + pluses, REG_EXTENDED, "bc"), "(0,1)");
    // Beside a group only a repeated operator is dropped: "?" and "*"
    // keep their own shapes there.
    EXPECT_EQ(match_text("(.)a" + pluses + "b", REG_EXTENDED, "xaaab"), "(0,5)(0,1)");
    EXPECT_EQ(match_text("(b)a" + repeat("?", 30) + "(a*)", REG_EXTENDED, "baa"), "(0,3)(0,1)(2,3)");
}

TEST(PatternLimits, LongSubjectsMatch)
{
    const std::string subject = repeat("ab", 100000) + "c";
    EXPECT_EQ(match_text("(a|b)*c", REG_EXTENDED, subject), "(0,200001)(199999,200000)");
    EXPECT_EQ(match_text("x", REG_EXTENDED, subject), "NOMATCH");
    EXPECT_EQ(match_text("\\(a*\\)b\\1c", 0, repeat("a", 3000) + "b" + repeat("a", 3000) + "c"), "(0,6002)(0,3000)");
}

// Long subjects through back-references: the walk tells paths apart by
// their whole state, so none is dropped as seen before; sifts through
// back-references are followed from where they land, not nested.
TEST(PatternLimits, LongBackReferenceSubjectsFindTheLongestMatch)
{
    for (int n : {200, 260, 300, 3000}) {
        SCOPED_TRACE(n);
        const std::string all = std::to_string(n);
        const std::string half = std::to_string(n / 2);
        EXPECT_EQ(match_text("\\(a*\\)\\1", 0, repeat("a", n)), "(0," + all + ")(0," + half + ")");
        EXPECT_EQ(match_text("(a*)\\1b", REG_EXTENDED, repeat("a", n) + "b"),
                  "(0," + std::to_string(n + 1) + ")(0," + half + ")");
        EXPECT_EQ(match_text("(a)\\1*", REG_EXTENDED, repeat("a", n)), "(0," + all + ")(0,1)");
    }
    EXPECT_EQ(match_text("(a|b)*\\1", REG_EXTENDED, repeat("a", 1000)), "(0,1000)(998,999)");
    EXPECT_EQ(match_text("(a+)\\1+", REG_EXTENDED, repeat("a", 300)), "(0,300)(0,150)");
}

// Back-reference work that grows with a power of the subject length ends
// with REG_ESPACE once its budget is spent, never with a wrong match; a
// subject without the "b" that "(a*)\\1b" needs is no match at all.
TEST(PatternLimits, BackReferenceWorkIsBudgeted)
{
    for (const char* pattern : {"(a+)\\1+", "(a*)\\1b", "(a|b)*\\1"}) {
        SCOPED_TRACE(pattern);
        const bool needs_b = std::string(pattern) == "(a*)\\1b";
        pattern_buffer buffer{};
        ASSERT_EQ(pattern_compile(&buffer, pattern, REG_EXTENDED), 0);
        const std::string subject = repeat("a", 20000);
        match_registers regs{};
        const std::int64_t found =
            pattern_search_from(&buffer, subject.data(), static_cast<std::int64_t>(subject.size()), 0,
                                static_cast<std::int64_t>(subject.size()), &regs);
        if (needs_b) {
            EXPECT_EQ(found, -1);
        } else {
            EXPECT_TRUE(found == -2 || found == 0) << found;
        }
        if (found == 0) {
            EXPECT_EQ(regs.ends[0], 20000);
        }
        if (buffer.regs_allocation == REGISTER_STORAGE_ENGINE) {
            std::free(regs.starts);
            std::free(regs.ends);
        }
        pattern_free(&buffer);
    }
}

// The budget bounds each candidate, and the whole search by the length of
// its subject: a long text whose many near misses together take more than
// one candidate's budget is still searched to the match at its end.
TEST(PatternLimits, LongTextOfNearMissesIsSearchedToItsEnd)
{
    const std::string subject = repeat(repeat("x", 60) + " " + repeat("x", 59) + "y. ", 6400) + "so so.";
    const auto length = static_cast<std::int64_t>(subject.size());
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "([a-z]+) \\1\\.", REG_EXTENDED), 0);
    match_span spans[2];
    std::int64_t work = 0;
    const int err = pattern_search_internal(&buffer, subject.data(), length, 0, length, length, 2, spans, 0, &work);
    pattern_free(&buffer);
    ASSERT_EQ(err, PATTERN_OK);
    EXPECT_EQ(spans_text(spans, 2), "(" + std::to_string(length - 6) + "," + std::to_string(length) + ")(" +
                                        std::to_string(length - 6) + "," + std::to_string(length - 4) + ")");
    EXPECT_GT(work, PATTERN_WORK_LIMIT);
}

// A search that runs out of its budget says so: the subject may match, so
// the answer is a match or REG_ESPACE, never "no match".
TEST(PatternLimits, ExhaustionIsNeverNoMatch)
{
    static const struct {
        const char* pattern;
        std::string subject;
        const char* match;
    } rows[] = {
        {"(a+)+\\1", repeat("a", 306), "(0,306)(304,305)"},
        {"(a+)\\1+", repeat("a", 306), "(0,306)(0,153)"},
        {"(a+)\\1+", repeat("a", 3000), "(0,3000)(0,1500)"},
        {"(a*)+\\1b", repeat("a", 400) + "b", "(0,401)(398,399)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const std::string result = match_text(row.pattern, REG_EXTENDED, row.subject);
        if (result != "R" + std::to_string(REG_ESPACE)) {
            EXPECT_EQ(result, row.match);
        }
    }
}

// Back-references whose group can take many spans on a long run of one
// byte, or long spans on long subjects: each ends in its right answer, not
// in REG_ESPACE, with room to spare in the budget; those that may run out
// end with REG_ESPACE in one candidate's budget, or with the right answer.
TEST(PatternLimits, PathologicalBackReferencesAnswerEarly)
{
    constexpr bool MAY_RUN_OUT = true;
    static const struct {
        const char* pattern;
        std::string subject;
        const char* match;
        bool may_run_out = false;
    } rows[] = {
        {"(a+)\\1+", repeat("a", 300), "(0,300)(0,150)"},
        {"(a+)+\\1", repeat("a", 300), "(0,300)(298,299)"},
        {"(a*)+\\1", repeat("a", 300), "(0,300)(298,299)"},
        {"(a*)*\\1", repeat("a", 300), "(0,300)(298,299)"},
        {"(a|aa)+\\1", repeat("a", 300), "(0,300)(298,299)"},
        {"(aa|a)+\\1\\1", repeat("a", 300), "(0,300)(297,298)"},
        {"(a+)+\\1b", repeat("a", 300) + "b", "(0,301)(298,299)"},
        {"(a+)+\\1b", repeat("a", 300), "NOMATCH"},
        {"(a+)\\1*", repeat("a", 300), "(0,300)(0,300)"},
        {"(a*)\\1*", repeat("a", 300), "(0,300)(0,300)"},
        {"([ab]+)\\1*b$", repeat("a", 300) + "b", "(0,301)(0,300)"},
        {"^([ab]+)+\\1$", repeat("a", 300) + "b", "NOMATCH"},
        {"^([ab]+)\\1+$", repeat("a", 300) + "b", "NOMATCH"},
        {"^(([ab]+)\\2)+$", repeat("a", 300) + "b", "NOMATCH"},
        {"^(aa+)\\1+$", repeat("a", 307), "NOMATCH"},
        {"^(aa+)\\1+$", repeat("a", 306), "(0,306)(0,153)"},
        // The walk needs the whole last repetition "aa" of the group; a
        // limit at the group's end used to drop it, unlike with "*".
        {"b([ab]?a?){0,3}bb(\\1)*", "baabbaac", "(0,7)(1,3)"},
        {"b([ab]?a?)*bb(\\1)*", "baabbaac", "(0,7)(1,3)"},
        {"(a+)*\\1", repeat("a", 300), "(0,300)(298,299)"},
        {"^([ab]+)*\\1$", repeat("a", 300) + "b", "NOMATCH"},
        {"(a|b)*\\1", repeat("a", 2000), "(0,2000)(1998,1999)"},
        {"((ab)+)\\2", repeat("ab", 1000), "(0,2000)(0,1998)"},
        {"^(a*)b\\1$", repeat("a", 3000) + "b" + repeat("a", 3000), "(0,6001)(0,3000)"},
        {"^(.*)\\1$", doubled_periodic_text(20000), "(0,20000)(0,10000)"},
        {"(a+)+\\1\\1", repeat("a", 306), "(0,306)(303,304)", MAY_RUN_OUT},
        {"([ab]+)+\\1$", repeat("a", 300) + "b", "NOMATCH", MAY_RUN_OUT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const counted_search found = search_counting_work(row.pattern, REG_EXTENDED, row.subject);
        if (row.may_run_out && found.err == REG_ESPACE) {
            EXPECT_LT(found.work, PATTERN_WORK_LIMIT + PATTERN_WORK_LIMIT / 16);
            continue;
        }
        EXPECT_EQ(found.match, row.match);
        EXPECT_LT(found.work, PATTERN_WORK_LIMIT / 2);
    }
}

// On each path a group's span is known where its back-reference is met, so
// these are answered with a small part of the budget.
TEST(PatternLimits, BackReferencesToKnownSpansAreAnswered)
{
    static const struct {
        const char* pattern;
        int cflags;
        std::string subject;
        const char* match;
    } rows[] = {
        {"(a+)\\1*", REG_EXTENDED, repeat("a", 2000) + "b", "(0,2000)(0,2000)"},
        {"(a+)\\1*", REG_EXTENDED, repeat("a", 10000) + "b", "(0,10000)(0,10000)"},
        {"\\(aa*\\)\\1*", 0, repeat("a", 3000), "(0,3000)(0,3000)"},
        {"\\(a*\\)*\\1", 0, repeat("a", 1000), "(0,1000)(998,999)"},
        {"\\(a\\)\\1*", 0, repeat("a", 100000), "(0,100000)(0,1)"},
        {"\\(\\(\\(c*\\)\\3\\(\\3c\\)\\)*a.\\)*\\(c*\\4[^b]\\)", 0, "ccaab", "NOMATCH"},
        {"([ab]*|a?)*\\1", REG_EXTENDED, "bbb", "(0,3)(1,2)"},
        {"((b?[ab]?)+(\\2?)*(a)*)a+\\3", REG_EXTENDED, "bbab", "(0,4)(0,2)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        const counted_search found = search_counting_work(row.pattern, row.cflags, row.subject);
        EXPECT_EQ(found.match, row.match);
        EXPECT_LT(found.work, PATTERN_WORK_LIMIT / 8);
    }
}
