// Group spans of repeated groups, checked against the reference matcher on
// every short subject: each pass takes what it can, earlier passes first.
#include "fileutils/pattern.h"
#include "pattern_test_support.h"
#include "reference_matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The list grows while it is read, which gives the subjects in order of length; an index stays
// valid when push_back moves the strings. Length 4 gives 1 + 3 + 9 + 27 + 81 = 121 subjects.
std::vector<std::string> subjects_up_to(std::size_t length)
{
    std::vector<std::string> all{""};
    for (std::size_t from = 0; from < all.size(); ++from)
        if (all[from].size() < length)
            for (char c : std::string("abc"))
                all.push_back(all[from] + c);
    return all;
}

// A repeated group with a short body, a prefix and a tail.
std::string random_pattern(std::mt19937& random)
{
    // Returns a copy, so a braced list may be passed that is gone after the call.
    auto pick = [&](const std::vector<std::string>& choices) { return choices[random() % choices.size()]; };
    const std::vector<std::string> atoms{"a", "b", ".", "[ab]"};
    // The empty suffix is listed twice to make a bare atom come up in two of five picks.
    const std::vector<std::string> suffixes{"", "", "*", "?", "+"};
    auto item = [&]() { return pick(atoms) + pick(suffixes); };
    std::string body = item();
    switch (random() % 3) {
    case 1:
        body += item();
        break;
    case 2:
        body += "|" + item();
        break;
    }
    const std::vector<std::string> counts{"*", "+", "?", "{2}", "{0,2}", "{1,3}", "{2,}", "{3,}", "{2,4}"};
    const std::vector<std::string> tails{"", "a", "b", "(b*b)?", "(a|b)", "c?"};
    // Each piece offered here has to stay within the syntax the reference matcher reads.
    return pick({"", "a", "b*"}) + "(" + body + ")" + pick(counts) + pick(tails);
}

// Both matchers are held to spans written by hand, so a mistake they share would show.
// "(a|b){2,3}" on "abab" stops after three passes: it ends at 3, and the group keeps the last
// pass, (2,3).
TEST(RepetitionSpans, TableOfPasses)
{
    struct row {
        const char* pattern;
        const char* subject;
        const char* expected;
    } rows[] = {
        // The first pass takes the "b", the second is empty and last.
        {"(b*){2,4}(b*b)?", "bcbca", "(0,1)(1,1)(?,?)"},
        {"(b*){2,4}", "bb", "(0,2)(2,2)"},
        {"(a|b){2,3}", "abab", "(0,3)(2,3)"},
        {"(a*|b)*", "aab", "(0,3)(2,3)"},
        {"(a?)*", "aa", "(0,2)(1,2)"},
        {"(a*)*", "b", "(0,0)(0,0)"},
        {"(a*)+", "b", "(0,0)(0,0)"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(reference_match(r.pattern, r.subject), r.expected) << r.pattern << " on " << r.subject;
        EXPECT_EQ(match_text(r.pattern, REG_EXTENDED, r.subject), r.expected) << r.pattern << " on " << r.subject;
    }
}

TEST(RepetitionSpans, AgreeWithTheReferenceMatcher)
{
    // A fixed seed yields the same random numbers on each run, so a failure can be repeated.
    std::mt19937 random(38);
    const std::vector<std::string> subjects = subjects_up_to(4);
    int mismatches = 0;
    // The limit is tested between patterns only; one bad pattern may report more than ten
    // subjects.
    for (int i = 0; i < 300 && mismatches < 10; ++i) {
        const std::string pattern = random_pattern(random);
        for (const std::string& subject : subjects) {
            const std::string expected = reference_match(pattern, subject);
            const std::string actual = match_text(pattern, REG_EXTENDED, subject);
            if (actual != expected) {
                ADD_FAILURE() << pattern << " on \"" << subject << "\": " << actual << ", reference " << expected;
                ++mismatches;
            }
        }
    }
}

}  // namespace
