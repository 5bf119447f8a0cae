// "Did you mean" hints and completion: distances, cutoffs, the closest
// spelling and the completion list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/option_suggester.h"
#include "options/spelling_distance.h"

namespace {

// Checks the hint code from the bottom up: the edit distance, the cutoff for a pair of lengths,
// the choice of the closest candidate, and then option_suggester, which applies them to the option
// spellings and also completes prefixes. Distances count half edits: inserting, deleting,
// replacing or swapping neighbouring characters costs 2, a change of case 1. So "kitten" to
// "sitting", two replacements and one insertion, is 6.
TEST(SpellingDistance, HalfEditsWithCheapCaseChanges)
{
    struct distance_case {
        const char* s;
        const char* t;
        std::uint32_t distance;
    };
    const distance_case cases[] = {
        {"a", "A", 1},       {"ab", "ba", 2},  {"", "abc", 6}, {"abc", "", 6}, {"kitten", "sitting", 6},
        {"same", "same", 0}, {"ab", "abc", 2},
    };
    for (const distance_case& c : cases)
        EXPECT_EQ(weighted_edit_distance_strings(c.s, c.t), c.distance) << c.s << " / " << c.t;
}

TEST(SpellingDistance, Cutoffs)
{
    struct cutoff_case {
        std::size_t goal;
        std::size_t candidate;
        std::uint32_t cutoff;
    };
    // Cutoffs use the same half edits: 2 allows one full edit between five-letter words, 4 allows
    // two between six-letter ones. Lengths 4 and 10 get 8, but six insertions already cost 12, so
    // such a pair is never close enough.
    const cutoff_case cases[] = {{1, 1, 0}, {5, 5, 2}, {6, 6, 4}, {9, 8, 6}, {4, 10, 8}, {0, 1, 0}};
    for (const cutoff_case& c : cases)
        EXPECT_EQ(get_edit_distance_cutoff(c.goal, c.candidate), c.cutoff) << c.goal << ", " << c.candidate;
}

TEST(SpellingDistance, ClosestCandidate)
{
    struct closest_case {
        const char* target;
        std::vector<const char*> candidates;
        const char* closest;  // null: no suggestion
    };
    // In the first three rows both candidates are one full edit from the target, so the tie rule
    // alone decides, and swapping the candidates changes nothing. For "fsanitiz" the distances are
    // 2 and 4: there is no tie, and the spelling without "=" wins.
    const closest_case cases[] = {
        // A tie goes to the spelling taking an argument, unless the target has one.
        {"abcdefq", {"abcdefx", "abcdef="}, "abcdef="},
        {"abcdefq", {"abcdef=", "abcdefx"}, "abcdef="},
        {"abcdef=", {"abcdefx", "abcdef=="}, "abcdefx"},
        {"fsanitiz", {"fsanitize", "fsanitize="}, "fsanitize"},
        {"pedantic", {"pedantic", "pedantics"}, nullptr},  // the name itself
        {"xyz", {"fverbose-asm"}, nullptr},                // too far
        {"verbos", {"verbose"}, "verbose"},
    };
    for (const closest_case& c : cases) {
        heap_vector<const char*> candidates;
        for (const char* candidate : c.candidates)
            candidates.push(candidate);
        const char* best = find_closest_string(c.target, &candidates);
        if (c.closest == nullptr) {
            EXPECT_EQ(best, nullptr) << c.target;
        } else {
            EXPECT_STREQ(best, c.closest) << c.target;
        }
        candidates.release();
    }
}

// The strings in results belong to the caller, so each one is copied and then freed, and the
// vector's own storage is released separately.
std::vector<std::string> completions(const char* prefix)
{
    option_suggester suggester;
    heap_vector<char*> results;
    suggester.get_completions(prefix, &results);
    std::vector<std::string> out;
    for (char* text : results) {
        out.push_back(text);
        std::free(text);
    }
    results.release();
    return out;
}

TEST(OptionSuggester, CompletionsKeepTableOrderAndOneDash)
{
    std::vector<std::string> found = completions("-print-multi");
    EXPECT_EQ(found, (std::vector<std::string>{"-print-multi-directory", "-print-multi-lib",
                                               "-print-multi-os-directory", "-print-multiarch"}));
    // A prefix given without its dash finds the same options, and the results still start with one
    // dash.
    EXPECT_EQ(completions("print-multi-l"), (std::vector<std::string>{"-print-multi-lib"}));
    EXPECT_TRUE(completions("").empty());
    EXPECT_TRUE(completions(nullptr).empty());
}

TEST(OptionSuggester, SanitizerNamesAndTheNegativeAll)
{
    std::vector<std::string> found = completions("-fsanitize=a");
    EXPECT_NE(std::find(found.begin(), found.end(), "-fsanitize=address"), found.end());
    // "all" also begins with "a", so its absence here is a rule and not a failed match; the
    // completion is offered for the -fno- form only.
    EXPECT_EQ(std::find(found.begin(), found.end(), "-fsanitize=all"), found.end());
    std::vector<std::string> negative = completions("-fno-sanitize=al");
    EXPECT_NE(std::find(negative.begin(), negative.end(), "-fno-sanitize=all"), negative.end());
}

TEST(OptionSuggester, SuggestsTheClosestSpellingOnce)
{
    option_suggester suggester;
    EXPECT_EQ(suggester.spellings(), nullptr) << "the list is built only when needed";
    // Two insertions away, at distance 4. A bare "fsanitize" would be closer at 2, so the built
    // list does not hold that spelling.
    EXPECT_STREQ(suggester.suggest_option("fsanitiz"), "fsanitize=");
    const heap_vector<char*>* built = suggester.spellings();
    ASSERT_NE(built, nullptr);
    EXPECT_GT(built->length(), 2075u);
    // An existing option name gets no suggestion, and asking for it must not rebuild the list.
    EXPECT_EQ(suggester.suggest_option("print-search-dirs"), nullptr);
    EXPECT_EQ(suggester.spellings(), built) << "built once";
}

}  // namespace
