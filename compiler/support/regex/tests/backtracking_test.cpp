// Deep backtracking: the failure stack's limit, and that a search needs no
// more than a small call stack however much it backtracks.
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace {

// "(a)*" keeps one failure point (7 items) per repetition: 12,000
// repetitions need 84,000 items, more than the 81,920 a stack may hold.
constexpr int too_deep = 12000;
constexpr int deep_but_allowed = 11000;

TEST(RegexBacktracking, SearchReportsAnExhaustedFailureStack)
{
    syntax_pattern pattern("(a)*b", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    const std::string subject = std::string(too_deep, 'a') + "b";
    const int size = static_cast<int>(subject.size());
    EXPECT_EQ(regex_search(pattern.get(), subject.data(), size, 0, size, nullptr), -2);
    EXPECT_EQ(regex_match_at(pattern.get(), subject.data(), size, 0, nullptr), -2);

    const std::string shorter = std::string(deep_but_allowed, 'a') + "b";
    const int shorter_size = static_cast<int>(shorter.size());
    EXPECT_EQ(regex_match_at(pattern.get(), shorter.data(), shorter_size, 0, nullptr), shorter_size);
}

TEST(RegexBacktracking, PosixMatchReportsExhaustionAsAnError)
{
    compiled_pattern pattern("(a)*b", REG_EXTENDED);
    ASSERT_EQ(pattern.code(), REG_OK);
    const std::string subject = std::string(too_deep, 'a') + "b";
    EXPECT_EQ(regex_pattern_match(pattern.get(), subject.c_str(), 0, nullptr, 0), REG_ESPACE);
    EXPECT_EQ(regex_pattern_match(pattern.get(), "aab", 0, nullptr, 0), REG_OK);
    EXPECT_EQ(regex_pattern_match(pattern.get(), "aa", 0, nullptr, 0), REG_NOMATCH);
}

TEST(RegexBacktracking, StarredGroupOfStarredTextTerminates)
{
    compiled_pattern pattern("(a*)*", REG_EXTENDED);
    ASSERT_EQ(pattern.code(), REG_OK);
    EXPECT_EQ(pattern.spans("b", 1), "(0,0)(0,0)");
    compiled_pattern nested("((a*)*)*b", REG_EXTENDED);
    ASSERT_EQ(nested.code(), REG_OK);
    EXPECT_EQ(nested.spans("aab", 0), "(0,3)");
}

TEST(RegexBacktracking, LoopsOverEmptyMatchesWithoutAGroupEnd)
{
    // The star repeats ".*$", which can match nothing at a line end: the
    // loop must stop instead of repeating that empty match for ever.
    compiled_pattern anchored("^a.*$*", REG_EXTENDED | REG_NEWLINE);
    ASSERT_EQ(anchored.code(), REG_OK);
    EXPECT_EQ(anchored.spans("xy\nabc\nz", 0), "(3,6)");
    compiled_pattern interval("a{0,2}*b", REG_EXTENDED);
    ASSERT_EQ(interval.code(), REG_OK);
    EXPECT_EQ(interval.spans("b", 0), "(0,1)");
    EXPECT_EQ(interval.spans("aab", 0), "(0,3)");
}

// A search does not reach again a state it has tried: nested loops over the
// same text and loops that split a run between iterations in every way end
// at once with the right answer, on short subjects and on long ones.
struct work_case {
    const char* pattern;
    int flags;
    std::string subject;
    const char* spans;
};

TEST(RegexBacktracking, NestedLoopsEndWithTheRightAnswer)
{
    // Each subject holds the text the pattern requires, so the search does
    // not give up before it starts.
    const work_case cases[] = {
        {"((a+)+)+b", REG_EXTENDED, std::string(3000, 'a') + "x", "NOMATCH"},
        {"(a*)*b$", REG_EXTENDED, "b" + std::string(28, 'a'), "NOMATCH"},
        {"(a|aa)*b$", REG_EXTENDED, "b" + std::string(40, 'a'), "NOMATCH"},
        {"((a*)*)*b$", REG_EXTENDED, "b" + std::string(36, 'a'), "NOMATCH"},
        {"(.*)*x$", REG_EXTENDED, "x" + std::string(36, 'q'), "NOMATCH"},
        {"(a*)*c", REG_EXTENDED, std::string(8, 'a') + "c", "(0,9)(0,8)"},
        {"\\(a*\\)*\\1", 0, std::string(30, 'a') + "b", "(0,30)(28,29)"},
        {"((^(b?c))?(b.|c(ba?)a|(.|.c?)+)*|c*)*(^.a)?[b]{1,2}", REG_EXTENDED, "cacabc",
         "(0,5)(0,4)(0,1)(0,1)(1,4)(?,?)(3,4)(?,?)"},
        {"((b^)*(\\2b\\2*|a*.*\\2?)(.|c{0,}){2,}){0,}((c{1,}^|..*)+)*a", REG_EXTENDED, "bbabbc",
         "(0,3)(0,2)(?,?)(0,2)(2,2)(?,?)(?,?)"},
        {"b+b$|(a$b+|c+c{1}^)*((.+|[c]{1}\\1{0,2})*)+b{1}", REG_EXTENDED, "cbcbcacacbc", "(0,10)(?,?)(0,9)(0,9)"},
        {".*q.*x", REG_EXTENDED, std::string(200, 'q'), "NOMATCH"},
        {"[a-z]*[a-z]*x", REG_EXTENDED, std::string(200, 'q'), "NOMATCH"},
        {"[a-z]+ing", REG_EXTENDED, std::string(20000, 'q') + "ing", "(0,20003)"},
        {"(ab|a)*c", REG_EXTENDED, std::string(3000, 'a') + "c", "(0,3001)(2999,3000)"},
        {"([a-z]+)_([a-z]+)\\(", REG_EXTENDED, std::string(2000, 'q') + "_ab(", "(0,2004)(0,2000)(2001,2003)"},
    };
    for (const work_case& c : cases) {
        compiled_pattern pattern(c.pattern, c.flags);
        ASSERT_EQ(pattern.code(), REG_OK);
        EXPECT_EQ(pattern.spans(c.subject, pattern.get()->re_nsub), c.spans) << c.pattern;
    }
}

// Where the memo cannot apply (a loop over a counted loop that may match
// nothing), exponential backtracking ends with the exhaustion error once the
// call's work budget, linear in the subject, is spent.
TEST(RegexBacktracking, ExponentialWorkEndsWithExhaustion)
{
    compiled_pattern pattern("(a{0,2}*)*b$", REG_EXTENDED);
    ASSERT_EQ(pattern.code(), REG_OK);
    EXPECT_EQ(pattern.spans("b" + std::string(28, 'a'), 1), "ERROR 12");
    EXPECT_EQ(pattern.spans("b" + std::string(2000, 'a'), 1), "ERROR 12");
    EXPECT_EQ(pattern.spans("aab", 1), "(0,3)(0,2)");
    syntax_pattern explicit_options("(a{0,2}*)*b$", regex_syntax::posix_extended);
    const std::string subject = "b" + std::string(40, 'a');
    const int size = static_cast<int>(subject.size());
    EXPECT_EQ(regex_search(explicit_options.get(), subject.data(), size, 0, size, nullptr), -2);
    EXPECT_EQ(regex_match_at(explicit_options.get(), subject.data(), size, 1, nullptr), -2);
}

struct deep_search {
    std::string subject;
    int result = 0;
    int posix_result = 0;
};

void* run_deep_search(void* argument)
{
    auto* job = static_cast<deep_search*>(argument);
    syntax_pattern pattern("(a|b)*c", regex_syntax::posix_extended);
    const int size = static_cast<int>(job->subject.size());
    job->result = regex_match_at(pattern.get(), job->subject.data(), size, 0, nullptr);
    compiled_pattern posix("(a|b)*c", REG_EXTENDED);
    job->posix_result = regex_pattern_match(posix.get(), job->subject.c_str(), 0, nullptr, 0);
    return nullptr;
}

TEST(RegexBacktracking, DeepSearchRunsOnASmallThreadStack)
{
    deep_search job;
    job.subject = std::string(1500, 'a') + std::string(1500, 'b') + "c";
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run_deep_search, &job), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.result, 3001);
    EXPECT_EQ(job.posix_result, REG_OK);
}

}  // namespace
