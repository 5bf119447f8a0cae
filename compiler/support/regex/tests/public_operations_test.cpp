/*
 * Drives the engine through its public calls: the POSIX-style compile, match and free, the compile
 * that follows the process-wide syntax setting, and the single static pattern. A table of version
 * strings runs through one anchored pattern, and the remaining tests look at the record fields and
 * return values directly. The syntax setting and the static pattern outlive a test, so tests that
 * change the syntax keep the value regex_set_syntax returns and put it back. The static pattern
 * has no such reset, which makes its test depend on running before any other use of it.
 */
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Each part is a lone 0 or a number without a leading zero. In "013" the 0 is a complete part, and
// the "13" after it lacks the dot that must come next, so the end anchor fails.
const char version_pattern[] = "^([1-9][0-9]*|0)(\\.([1-9][0-9]*|0))*$";

class RegexVersionPattern : public testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(RegexVersionPattern, AcceptsOnlyWellFormedVersions)
{
    regex_pattern pattern{};
    ASSERT_EQ(regex_pattern_compile(&pattern, version_pattern, REG_EXTENDED | REG_NOSUB), REG_OK);
    EXPECT_EQ(regex_pattern_match(&pattern, GetParam().first, 0, nullptr, 0), GetParam().second) << GetParam().first;
    regex_pattern_free(&pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, RegexVersionPattern,
    testing::Values(std::pair{"13.3.0", REG_OK}, std::pair{"0", REG_OK}, std::pair{"10.0.1", REG_OK},
                    std::pair{"1.20.300.4", REG_OK}, std::pair{"013", REG_NOMATCH}, std::pair{"1..2", REG_NOMATCH},
                    std::pair{"1.", REG_NOMATCH}, std::pair{"", REG_NOMATCH}, std::pair{".1", REG_NOMATCH},
                    std::pair{"1.02", REG_NOMATCH}, std::pair{"1.2a", REG_NOMATCH}, std::pair{" 1", REG_NOMATCH}),
    [](const testing::TestParamInfo<std::pair<const char*, int>>& info) {
        // googletest allows only letters, digits and underscores in these names, so the dotted
        // version cannot serve; the index keeps each name unique.
        std::string name = (info.param.second == REG_OK ? "valid_" : "invalid_") + std::to_string(info.index);
        return name;
    });

TEST(RegexPublicOperations, CompileFillsTheRecord)
{
    regex_pattern pattern{};
    ASSERT_EQ(regex_pattern_compile(&pattern, "(a)(b)", REG_EXTENDED | REG_ICASE | REG_NEWLINE), REG_OK);
    EXPECT_EQ(pattern.re_nsub, 2u);
    ASSERT_NE(pattern.byte_map, nullptr);
    // REG_ICASE works through a table that folds upper case to lower. Bytes that are not ASCII
    // letters, such as 0xC4, map to themselves.
    EXPECT_EQ(pattern.byte_map[static_cast<unsigned char>('Q')], 'q');
    EXPECT_EQ(pattern.byte_map[static_cast<unsigned char>('q')], 'q');
    EXPECT_EQ(pattern.byte_map[0xC4], 0xC4);
    // REG_NEWLINE has three effects: anchors match at line breaks, the dot stops matching a
    // newline, and negated lists refuse it.
    EXPECT_TRUE(pattern.anchors_at_newline);
    EXPECT_FALSE(pattern.syntax_bits & regex_syntax::dot_matches_newline);
    EXPECT_TRUE(pattern.syntax_bits & regex_syntax::negated_lists_exclude_newline);
    EXPECT_TRUE(pattern.first_byte_map_valid);
    regex_pattern_free(&pattern);
    // Freeing also clears the pointers, sizes and flags, so the same record can be compiled into
    // again below.
    EXPECT_EQ(pattern.automaton, nullptr);
    EXPECT_EQ(pattern.automaton_bytes, 0u);
    EXPECT_EQ(pattern.first_byte_map, nullptr);
    EXPECT_EQ(pattern.byte_map, nullptr);
    EXPECT_FALSE(pattern.first_byte_map_valid);

    ASSERT_EQ(regex_pattern_compile(&pattern, "a", 0), REG_OK);
    EXPECT_EQ(pattern.syntax_bits, regex_syntax::posix_basic);
    EXPECT_EQ(pattern.byte_map, nullptr);
    EXPECT_FALSE(pattern.anchors_at_newline);
    regex_pattern_free(&pattern);
}

TEST(RegexPublicOperations, SyntaxOptionsAreProcessWide)
{
    // The call returns the setting it replaces, so the second call both restores the original and
    // proves that the first one took effect.
    const std::uint64_t original = regex_set_syntax(regex_syntax::posix_extended);
    EXPECT_EQ(regex_set_syntax(original), regex_syntax::posix_extended);
}

TEST(RegexPublicOperations, CompileWithSyntaxReusesTheProgramBuffer)
{
    syntax_pattern pattern("abc", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    regex_pattern* record = pattern.get();
    EXPECT_EQ(record->regs_allocation, REGS_UNALLOCATED);
    // This compile turns newline anchoring on by itself, while regex_pattern_compile does so only
    // for REG_NEWLINE.
    EXPECT_TRUE(record->anchors_at_newline);
    EXPECT_FALSE(record->first_byte_map_valid) << "the first search builds the map";
    const unsigned char* buffer = record->automaton;
    // The syntax_pattern constructor has already restored the earlier syntax, so it must be set
    // again or "|" would be read under whatever setting is in force.
    const std::uint64_t previous = regex_set_syntax(regex_syntax::posix_extended);
    EXPECT_EQ(regex_compile_with_syntax("x|y", 3, record), nullptr);
    regex_set_syntax(previous);
    EXPECT_EQ(record->automaton, buffer);
    EXPECT_EQ(regex_search(record, "ay", 2, 0, 2, nullptr), 1);
    EXPECT_TRUE(record->first_byte_map_valid);
}

TEST(RegexPublicOperations, StaticPatternNeedsAPreviousCompile)
{
    // Run before any other use of the process-wide pattern in this test program.
    EXPECT_STREQ(regex_compile_static(nullptr), "No previous regular expression");
    EXPECT_EQ(regex_execute_static("abc"), -1);

    const std::uint64_t previous = regex_set_syntax(regex_syntax::posix_extended);
    // Compiles under the process-wide syntax, which is why extended syntax is set first for the
    // "+".
    EXPECT_EQ(regex_compile_static("b+c"), nullptr);
    EXPECT_EQ(regex_compile_static(nullptr), nullptr) << "the last pattern stays";
    // The result is 1 for a match anywhere in the subject, 0 for none and -1 when there is no
    // pattern to run.
    EXPECT_EQ(regex_execute_static("abbc"), 1);
    EXPECT_EQ(regex_execute_static("abd"), 0);
    EXPECT_EQ(regex_execute_static("x\nbc"), 1);

    // A failed compile also discards "b+c", so the null call that succeeded above now reports an
    // error.
    EXPECT_STREQ(regex_compile_static("(b"), "Unmatched ( or \\(");
    EXPECT_STREQ(regex_compile_static(nullptr), "No previous regular expression");
    EXPECT_EQ(regex_execute_static("bc"), -1) << "a failed compile leaves no pattern to run";

    EXPECT_EQ(regex_compile_static("^x"), nullptr);
    EXPECT_EQ(regex_execute_static("a\nx"), 1) << "anchors match after a newline";
    regex_set_syntax(previous);
}

}  // namespace
