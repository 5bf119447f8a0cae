/*
 * Checks which positions a match reports for the whole text and for each group. Tables of cases go
 * through compiled_pattern and compare the spans as text, while the other tests search with a
 * syntax_pattern and read the register arrays themselves. Who owns those arrays follows from
 * regs_allocation: the engine may allocate or resize them on the heap, and then the test frees
 * them, or they are fixed and stay as the caller made them. The last tests cover search direction,
 * subjects in two parts and anchors.
 */
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// groups says how many groups to print, not how many the pattern has, so spans must list groups +
// 1 entries.
struct register_case {
    const char* pattern;
    int flags;
    const char* subject;
    std::size_t groups;
    const char* spans;
};

// googletest finds this overload by argument type and uses it to describe a failing case, instead
// of dumping the struct's bytes.
void PrintTo(const register_case& c, std::ostream* out)
{
    *out << "pattern \"" << c.pattern << "\" subject \"" << c.subject << "\"";
}

class RegexRegisters : public testing::TestWithParam<register_case> {};

TEST_P(RegexRegisters, ReportsTheGroupPositions)
{
    const register_case& c = GetParam();
    compiled_pattern pattern(c.pattern, c.flags);
    ASSERT_EQ(pattern.code(), REG_OK);
    EXPECT_EQ(pattern.spans(c.subject, c.groups), c.spans);
}

constexpr int E = REG_EXTENDED;

// The longest whole match wins, even when an earlier alternative would do. For "weeknights",
// "week" + "night" covers 9 bytes but "wee" + "knights" covers 10, so group 1 is (0,3). When the
// total is the same, earlier groups take more: in "(a*)(a|aa)" the star gets three of the four
// bytes.
INSTANTIATE_TEST_SUITE_P(
    LongestMatch, RegexRegisters,
    testing::Values(register_case{"a|ab", E, "abc", 0, "(0,2)"},
                    register_case{"(a|ab)(c|bcd)", E, "abcd", 2, "(0,4)(0,1)(1,4)"},
                    register_case{"(a*)(a|aa)", E, "aaaa", 2, "(0,4)(0,3)(3,4)"},
                    register_case{"(a*)*", E, "b", 1, "(0,0)(0,0)"}, register_case{"(a*)+", E, "b", 1, "(0,0)(0,0)"},
                    register_case{"x*(a|b)*y", E, "xxababy", 1, "(0,7)(5,6)"},
                    register_case{"(wee|week)(knights|night)", E, "weeknights", 2, "(0,10)(0,3)(3,10)"},
                    register_case{"a[bc]*c", E, "abcbcd", 0, "(0,5)"}));

// A group in a loop reports its last pass, so "(a){2,3}" on "aaaa" gives (2,3), the third and
// final pass. Groups that took no part, or that the pattern does not have, are unset. A
// back-reference needs the group's exact text again: in "aabaa" that is 2 + 1 + 2 = 5 bytes.
INSTANTIATE_TEST_SUITE_P(SubMatches, RegexRegisters,
                         testing::Values(register_case{"(a)(b)?", E, "a", 2, "(0,1)(0,1)(?,?)"},
                                         register_case{"(a)|(b)", E, "b", 2, "(0,1)(?,?)(0,1)"},
                                         register_case{"(a)", E, "a", 4, "(0,1)(0,1)(?,?)(?,?)(?,?)"},
                                         // A group keeps the last text it matched, even from an
                                         // earlier pass of an enclosing loop.
                                         register_case{"((a)|b)+", E, "ab", 2, "(0,2)(1,2)(0,1)"},
                                         register_case{"(a|b)*", E, "abab", 1, "(0,4)(3,4)"},
                                         register_case{"(a*)b\\1", E, "aabaa", 1, "(0,5)(0,2)"},
                                         // No empty pass follows the group's last one: \\1 sees "a".
                                         register_case{"\\(a*\\)*\\1", 0, "aa", 1, "(0,2)(0,1)"},
                                         register_case{"(a){2,3}", E, "aaaa", 1, "(0,3)(2,3)"},
                                         register_case{"((a)(b))*c", E, "ababc", 3, "(0,5)(2,4)(2,3)(3,4)"}));

TEST(RegexRegisters, FirstMatchOnlyStopsAtTheFirstAlternative)
{
    // Both alternatives match at 0. Without the option the engine goes on to the longer "ab"; with
    // it the match ends after "a".
    syntax_pattern longest("a|ab", regex_syntax::posix_extended);
    syntax_pattern first("a|ab", regex_syntax::posix_extended | regex_syntax::first_match_only);
    ASSERT_EQ(longest.message(), nullptr);
    ASSERT_EQ(first.message(), nullptr);
    EXPECT_EQ(regex_match_at(longest.get(), "abc", 3, 0, nullptr), 2);
    EXPECT_EQ(regex_match_at(first.get(), "abc", 3, 0, nullptr), 1);
}

TEST(RegexRegisters, UnallocatedRegistersGetAtLeastThirtyEntries)
{
    syntax_pattern pattern("(a)(b)", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    // Zeroed registers and a freshly compiled pattern make the search allocate the arrays itself.
    match_registers registers{};
    ASSERT_EQ(regex_search(pattern.get(), "xab", 3, 0, 3, &registers), 1);
    EXPECT_GE(registers.count, 30u);
    // The state moves on, so a later search knows the arrays exist and may be resized.
    EXPECT_EQ(pattern.get()->regs_allocation, REGS_REALLOCATE);
    EXPECT_EQ(registers.starts[0], 1);
    EXPECT_EQ(registers.ends[0], 3);
    EXPECT_EQ(registers.starts[2], 2);
    // The pattern fills entries 0 to 2; the rest are set to -1 up to the end of the arrays.
    EXPECT_EQ(registers.starts[3], -1);
    EXPECT_EQ(registers.ends[29], -1);
    // The arrays belong to the caller after the search, and the pattern's destructor does not
    // release them.
    std::free(registers.starts);
    std::free(registers.ends);
}

TEST(RegexRegisters, ReallocatedRegistersGrowToTheGroups)
{
    syntax_pattern pattern("(a)(b)(c)", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    match_registers registers{};
    // These must come from malloc, since the engine may resize them. Two entries are too few for
    // three groups, which forces it to.
    auto* starts = static_cast<std::int32_t*>(std::malloc(2 * sizeof(std::int32_t)));
    auto* ends = static_cast<std::int32_t*>(std::malloc(2 * sizeof(std::int32_t)));
    regex_set_registers(pattern.get(), &registers, 2, starts, ends);
    EXPECT_EQ(pattern.get()->regs_allocation, REGS_REALLOCATE);
    ASSERT_EQ(regex_search(pattern.get(), "abc", 3, 0, 3, &registers), 0);
    // The whole match, three groups and one extra entry that stays -1.
    EXPECT_EQ(registers.count, 5u);
    EXPECT_EQ(registers.starts[3], 2);
    EXPECT_EQ(registers.ends[4], -1);
    // Freed through the registers and not through the local pointers, because growing may have
    // moved the arrays.
    std::free(registers.starts);
    std::free(registers.ends);
    // A count of zero returns the pattern to the unallocated state, and the registers no longer
    // hold the freed pointers.
    regex_set_registers(pattern.get(), &registers, 0, nullptr, nullptr);
    EXPECT_EQ(pattern.get()->regs_allocation, REGS_UNALLOCATED);
    EXPECT_EQ(registers.count, 0u);
}

TEST(RegexRegisters, FixedRegistersKeepTheirSizeAndClearTheRest)
{
    syntax_pattern pattern("(a)|(b)", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    // No position in a one-byte subject can be 7, so a 7 left over would show an entry the search
    // did not write.
    std::int32_t starts[5] = {7, 7, 7, 7, 7};
    std::int32_t ends[5] = {7, 7, 7, 7, 7};
    match_registers registers{5, starts, ends};
    // The arrays are on the stack, so the engine must be told not to resize them.
    pattern.get()->regs_allocation = REGS_FIXED;
    ASSERT_EQ(regex_search(pattern.get(), "b", 1, 0, 1, &registers), 0);
    EXPECT_EQ(registers.count, 5u);
    // Only the second alternative matched, so group 1 is -1 although it exists, and entries 3 and
    // 4 are -1 because the pattern has no such groups.
    const std::int32_t expected_starts[5] = {0, -1, 0, -1, -1};
    const std::int32_t expected_ends[5] = {1, -1, 1, -1, -1};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(starts[r], expected_starts[r]) << r;
        EXPECT_EQ(ends[r], expected_ends[r]) << r;
    }
}

TEST(RegexRegisters, NoSubexpressionsLeavesTheOffsetsAlone)
{
    // The 5s lie outside the one-byte subject and show whether anything was written. REG_NOSUB
    // leaves them alone although two slots are offered; the second match offers none.
    match_offsets offsets[2] = {{5, 5}, {5, 5}};
    compiled_pattern nosub("(a)", REG_EXTENDED | REG_NOSUB);
    ASSERT_EQ(regex_pattern_match(nosub.get(), "a", 2, offsets, 0), REG_OK);
    EXPECT_EQ(offsets[0].start_offset, 5);
    compiled_pattern plain("(a)", REG_EXTENDED);
    ASSERT_EQ(regex_pattern_match(plain.get(), "a", 0, offsets, 0), REG_OK);
    EXPECT_EQ(offsets[1].end_offset, 5);
}

TEST(RegexRegisters, GroupsBeyondTheTwoHundredFiftyFifthReportNoPositions)
{
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += "(a)";
    compiled_pattern pattern(text, REG_EXTENDED);
    ASSERT_EQ(pattern.code(), REG_OK);
    EXPECT_EQ(pattern.get()->re_nsub, 256u);
    // Room for the whole match, 256 groups and one entry beyond them. Group n starts at n - 1, so
    // group 255 starts at 254; group 256 took part in the match but still reports -1.
    match_offsets offsets[258];
    ASSERT_EQ(regex_pattern_match(pattern.get(), std::string(256, 'a').c_str(), 258, offsets, 0), REG_OK);
    EXPECT_EQ(offsets[0].end_offset, 256);
    EXPECT_EQ(offsets[255].start_offset, 254);
    EXPECT_EQ(offsets[256].start_offset, -1);
    EXPECT_EQ(offsets[257].start_offset, -1);
}

TEST(RegexRegisters, BackwardSearchFindsTheLastStart)
{
    syntax_pattern pattern("ab", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    // A negative range steps the start downwards: 6, 5, 4 and then 3, where "ab" is found first.
    // From 2 it goes down to 0. A range of 0 tries position 6 alone, where nothing is left to
    // match.
    EXPECT_EQ(regex_search(pattern.get(), "abxabx", 6, 6, -6, nullptr), 3);
    EXPECT_EQ(regex_search(pattern.get(), "abxabx", 6, 2, -2, nullptr), 0);
    EXPECT_EQ(regex_search(pattern.get(), "abxabx", 6, 6, 0, nullptr), -1);
}

TEST(RegexRegisters, TwoPartSubjectsMatchAcrossTheJoin)
{
    syntax_pattern pattern("b(c+)d", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    match_registers registers{};
    // The parts read as "abccde": "b" is at 1, the group takes one "c" from each part for (2,4),
    // and "d" is at 4. A stop position of 4 hides that "d", so the second search fails.
    EXPECT_EQ(regex_search_two(pattern.get(), "abc", 3, "cde", 3, 0, 6, &registers, 6), 1);
    EXPECT_EQ(registers.starts[1], 2);
    EXPECT_EQ(registers.ends[1], 4);
    // Nothing at or after the stop position is read.
    EXPECT_EQ(regex_search_two(pattern.get(), "abc", 3, "cde", 3, 0, 6, &registers, 4), -1);
    std::free(registers.starts);
    std::free(registers.ends);
}

TEST(RegexRegisters, AnchoredPatternIsTriedOnlyAtTheStart)
{
    syntax_pattern anchored("^a", regex_syntax::posix_extended);
    ASSERT_EQ(anchored.message(), nullptr);
    // Compiling through regex_compile_with_syntax leaves newline anchoring on, so it is turned off
    // by hand to make "^" mean the start of the subject alone.
    anchored.get()->anchors_at_newline = 0;
    EXPECT_EQ(regex_search(anchored.get(), "ba", 2, 0, 2, nullptr), -1);
    EXPECT_EQ(regex_search(anchored.get(), "ab", 2, 1, 1, nullptr), -1);
    anchored.get()->anchors_at_newline = 1;
    // With anchoring on, position 2 counts as a line start because a newline comes before it. In
    // "ba" the "a" follows a "b", so that search still fails.
    EXPECT_EQ(regex_search(anchored.get(), "b\na", 3, 0, 3, nullptr), 2);
    EXPECT_EQ(regex_search(anchored.get(), "ba", 2, 0, 2, nullptr), -1);
}

}  // namespace
