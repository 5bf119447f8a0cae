// The extended interface: syntax word, searches over ranges of start
// positions, anchored matching, split subjects and registers.
#include "fileutils/pattern.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Holds one pattern buffer and one set of registers per test, since gtest builds a new fixture
// object for each. The syntax word outlives the object, so compile sets it first and TearDown puts
// it back to 0.
class ExtendedPattern : public ::testing::Test {
protected:
    void compile(const char* pattern, std::uint64_t syntax = SYNTAX_POSIX_EXTENDED)
    {
        pattern_set_syntax(syntax);
        buffer.first_byte_map = static_cast<unsigned char*>(std::malloc(256));
        ASSERT_EQ(pattern_compile_with_syntax(pattern, static_cast<std::int64_t>(std::strlen(pattern)), &buffer),
                  nullptr);
    }
    void TearDown() override
    {
        pattern_free(&buffer);
        // Only arrays in engine storage are released here; in caller storage they belong to the
        // test. The mode is read after pattern_free, which must therefore leave it in place.
        if (buffer.regs_allocation == REGISTER_STORAGE_ENGINE) {
            std::free(regs.starts);
            std::free(regs.ends);
        }
        pattern_set_syntax(0);
    }
    std::int64_t search(const std::string& subject, std::int64_t start, std::int64_t range,
                        match_registers* r = nullptr)
    {
        return pattern_search_from(&buffer, subject.data(), static_cast<std::int64_t>(subject.size()), start, range, r);
    }

    pattern_buffer buffer{};
    match_registers regs{};
};

}  // namespace

TEST_F(ExtendedPattern, SetSyntaxReturnsThePreviousWord)
{
    pattern_set_syntax(0);
    EXPECT_EQ(pattern_set_syntax(SYNTAX_POSIX_BASIC), 0u);
    EXPECT_EQ(pattern_set_syntax(0), SYNTAX_POSIX_BASIC);
    EXPECT_EQ(pattern_default_syntax, 0u);
}

TEST_F(ExtendedPattern, ForwardAndBackwardSearch)
{
    compile("b");
    // The range is how far the start may move, and its sign gives the direction: from 2 with -2
    // the search goes back and finds "b" at 1. A range beyond the text is cut off, but a start
    // outside it, such as 4 or -1 for three bytes, gives -1.
    EXPECT_EQ(search("abc", 0, 3), 1);
    EXPECT_EQ(search("abc", 2, -2), 1);
    EXPECT_EQ(search("abc", 4, 1), -1);
    EXPECT_EQ(search("abc", -1, 3), -1);
    EXPECT_EQ(search("abc", 0, 100), 1);
    EXPECT_EQ(search("abcb", 3, -100), 3);
    EXPECT_EQ(search("abc", 2, 1), -1);
    EXPECT_TRUE(buffer.first_byte_map_valid);
}

TEST_F(ExtendedPattern, MatchAtGivesTheLongestLength)
{
    compile("a+|ab*");
    const std::string subject = "xabbb";
    // At offset 1 "a+" matches one byte and "ab*" four, and the longer wins whatever the order of
    // the alternatives. At offset 0 there is an "x", and the call does not move on to look
    // further.
    EXPECT_EQ(pattern_match_at(&buffer, subject.data(), 5, 1, nullptr), 4);
    EXPECT_EQ(pattern_match_at(&buffer, subject.data(), 5, 0, nullptr), -1);
}

TEST_F(ExtendedPattern, SplitSubjectsAreOneText)
{
    compile("cd");
    // Offsets run over both pieces as one text: "c" is at 2 and "d" at 3. A stop of 3, as below,
    // hides the "d", so nothing is found. A negative length gives -2, which keeps it apart from a
    // plain miss.
    EXPECT_EQ(pattern_search_from_split(&buffer, "abc", 3, "def", 3, 0, 6, nullptr, 6), 2);
    EXPECT_EQ(pattern_search_from_split(&buffer, "", 0, "abcd", 4, 0, 4, nullptr, 4), 2);
    EXPECT_EQ(pattern_search_from_split(&buffer, "abc", 3, "def", 3, 0, 6, nullptr, 3), -1);
    EXPECT_EQ(pattern_match_at_split(&buffer, "abc", 3, "def", 3, 2, nullptr, 6), 2);
    EXPECT_EQ(pattern_search_from_split(&buffer, "abc", -1, "def", 3, 0, 6, nullptr, 6), -2);
}

TEST_F(ExtendedPattern, EngineRegistersGrowAndEndWithAnUnusedEntry)
{
    compile("(a)(b)?");
    ASSERT_EQ(search("xab", 0, 3, &regs), 1);
    EXPECT_EQ(buffer.regs_allocation, REGISTER_STORAGE_ENGINE);
    // Two groups need three entries, one being the whole match; the fourth, at index 3, is the
    // unused one and holds -1.
    ASSERT_EQ(regs.count, buffer.re_nsub + 2);
    EXPECT_EQ(regs.starts[0], 1);
    EXPECT_EQ(regs.ends[0], 3);
    EXPECT_EQ(regs.starts[1], 1);
    EXPECT_EQ(regs.starts[2], 2);
    EXPECT_EQ(regs.starts[3], -1);
    EXPECT_EQ(regs.ends[3], -1);
    // The second search uses the same registers, so the 2 left for the group "(b)" must be
    // overwritten with -1 when that group takes no part.
    ASSERT_EQ(search("a", 0, 1, &regs), 0);
    EXPECT_EQ(regs.starts[2], -1);
}

TEST_F(ExtendedPattern, CallerRegistersAreUsedAsGiven)
{
    compile("(a)(b)(c)");
    // -7 is no possible offset, so an entry that was not written would show. With room for two
    // entries, the whole match and the first group are reported and the other groups are dropped.
    std::int64_t starts[2] = {-7, -7};
    std::int64_t ends[2] = {-7, -7};
    buffer.regs_allocation = REGISTER_STORAGE_CALLER;
    regs = match_registers{2, starts, ends};
    ASSERT_EQ(search("zabc", 0, 4, &regs), 1);
    EXPECT_EQ(regs.count, 2u);
    EXPECT_EQ(starts[0], 1);
    EXPECT_EQ(ends[0], 4);
    EXPECT_EQ(starts[1], 1);
    EXPECT_EQ(ends[1], 2);
    buffer.regs_allocation = REGISTER_STORAGE_CALLER;
}

TEST_F(ExtendedPattern, SetRegistersChoosesTheStorageMode)
{
    compile("a");
    std::int64_t starts[3], ends[3];
    pattern_set_registers(&buffer, &regs, 3, starts, ends);
    EXPECT_EQ(buffer.regs_allocation, REGISTER_STORAGE_ENGINE);
    EXPECT_EQ(regs.starts, starts);
    // Going back to no storage also keeps TearDown from freeing the two arrays on the stack.
    pattern_set_registers(&buffer, &regs, 0, starts, ends);
    EXPECT_EQ(buffer.regs_allocation, REGISTER_STORAGE_NONE);
    EXPECT_EQ(regs.count, 0u);
    EXPECT_EQ(regs.starts, nullptr);
}

TEST_F(ExtendedPattern, NoRegistersSyntaxReportsNoGroups)
{
    compile("(a)", SYNTAX_POSIX_EXTENDED | SYN_NO_REGISTERS);
    EXPECT_TRUE(buffer.no_subexpressions);
    ASSERT_EQ(search("xa", 0, 2, &regs), 1);
    EXPECT_EQ(buffer.regs_allocation, REGISTER_STORAGE_NONE);
}

TEST_F(ExtendedPattern, LineFlagsOfTheBuffer)
{
    compile("^a$");
    // The anchors also match around a newline inside the text, here at offset 2. The two flags set
    // below take effect when searching, so no new compile is needed.
    EXPECT_EQ(search("b\na\nc", 0, 5), 2);
    buffer.not_at_line_start = 1;
    EXPECT_EQ(search("a", 0, 1), -1);
    buffer.not_at_line_start = 0;
    buffer.not_at_line_end = 1;
    EXPECT_EQ(search("a", 0, 1), -1);
}

TEST_F(ExtendedPattern, TranslationTableAppliesToPatternAndSubject)
{
    pattern_set_syntax(SYNTAX_POSIX_EXTENDED);
    // The map has to be in place before compiling, because it also turns the "X" of the pattern
    // into "x".
    buffer.byte_map = static_cast<unsigned char*>(std::malloc(256));
    for (int b = 0; b < 256; ++b)
        buffer.byte_map[b] = static_cast<unsigned char>(b == 'X' ? 'x' : b);
    ASSERT_EQ(pattern_compile_with_syntax("aX", 2, &buffer), nullptr);
    EXPECT_EQ(search("zax", 0, 3), 1);
    EXPECT_EQ(search("zaX", 0, 3), 1);
}

TEST_F(ExtendedPattern, SyntaxBitsChangeTheDialect)
{
    // In several rows the syntax turns an operator into plain text: without back references "\1"
    // is the digit 1, and without word escapes "\w" is the letter "w", found at 1 and not at the
    // "a". With SYN_CLASS_NAMES removed, "[[:a]" is a set of "[", ":" and "a".
    const struct {
        std::uint64_t syntax;
        const char* pattern;
        const char* subject;
        std::int64_t expected;
    } cases[] = {
        {SYNTAX_POSIX_EXTENDED | SYN_LIMITED_OPS, "a+", "xa+", 1},
        {SYNTAX_POSIX_EXTENDED | SYN_NO_BACKREFS, "(a)\\1", "a1", 0},
        {SYNTAX_POSIX_EXTENDED | SYN_NO_WORD_ESCAPES, "\\w", "aw", 1},
        {SYNTAX_POSIX_EXTENDED | SYN_NEWLINE_ALTERNATES, "x\ny", "ay", 1},
        {SYNTAX_POSIX_EXTENDED | SYN_ESCAPES_IN_BRACKETS, "[\\]]", "a]", 1},
        {SYNTAX_POSIX_EXTENDED | SYN_BAD_INTERVAL_LITERAL, "a{x", "a{x", 0},
        {SYNTAX_POSIX_EXTENDED | SYN_IGNORE_CASE, "ab", "xAB", 1},
        {SYNTAX_POSIX_EXTENDED & ~SYN_DOT_MATCHES_NEWLINE, "a.b", "a\nb", -1},
        {SYNTAX_POSIX_EXTENDED & ~SYN_CLASS_NAMES, "[[:a]", ":", 0},
        {SYNTAX_POSIX_BASIC & ~SYN_INTERVALS, "a\\{2\\}", "a{2}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        pattern_buffer b{};
        pattern_set_syntax(c.syntax);
        ASSERT_EQ(pattern_compile_with_syntax(c.pattern, static_cast<std::int64_t>(std::strlen(c.pattern)), &b),
                  nullptr);
        const auto length = static_cast<std::int64_t>(std::strlen(c.subject));
        EXPECT_EQ(pattern_search_from(&b, c.subject, length, 0, length, nullptr), c.expected);
        pattern_free(&b);
    }
}

TEST(ExtendedCompile, ErrorsComeBackAsMessages)
{
    pattern_set_syntax(SYNTAX_POSIX_EXTENDED);
    pattern_buffer buffer{};
    EXPECT_STREQ(pattern_compile_with_syntax("a{1", 3, &buffer), "Unmatched \\{");
    EXPECT_EQ(buffer.automaton, nullptr);
    EXPECT_EQ(buffer.automaton_bytes, 0u);
    EXPECT_STREQ(pattern_compile_with_syntax("(", 1, &buffer), "Unmatched ( or \\(");
    pattern_set_syntax(SYNTAX_POSIX_EXTENDED & ~SYN_STRAY_CLOSE_LITERAL);
    // The extended syntax takes a stray ")" as a literal, so that bit has to be cleared to get
    // this error.
    EXPECT_STREQ(pattern_compile_with_syntax(")", 1, &buffer), "Unmatched ) or \\)");
    pattern_set_syntax(SYNTAX_POSIX_EXTENDED);
    // A counted pattern may hold NUL bytes.
    ASSERT_EQ(pattern_compile_with_syntax("a\0b", 3, &buffer), nullptr);
    EXPECT_EQ(pattern_search_from(&buffer, "xa\0b", 4, 0, 4, nullptr), 1);
    // Compiling again into the same buffer reuses the record.
    const pattern_automaton* record = buffer.automaton;
    ASSERT_EQ(pattern_compile_with_syntax("c+", 2, &buffer), nullptr);
    EXPECT_EQ(buffer.automaton, record);
    EXPECT_EQ(pattern_match_at(&buffer, "acc", 3, 1, nullptr), 2);
    pattern_free(&buffer);
    pattern_set_syntax(0);
}
