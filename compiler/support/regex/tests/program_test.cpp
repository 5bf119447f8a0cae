// The compiled program and the first-byte map, checked byte for byte.
#include "regex_program.h"
#include "regex_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns a copy because the pattern frees its program buffer when this function ends.
std::vector<unsigned char> program_of(const std::string& text, std::uint64_t syntax)
{
    syntax_pattern pattern(text, syntax);
    EXPECT_EQ(pattern.message(), nullptr) << text;
    const regex_pattern* p = pattern.get();
    return {p->automaton, p->automaton + p->automaton_used};
}

// Lists the members in ascending byte order, whatever their order in the brackets: "[a-]" gives
// '-' before 'a'. The result is empty when the program does not begin with op_set, so a literal or
// a negated list cannot pass for a set.
std::vector<unsigned char> members_of_set(const std::string& text)
{
    const std::vector<unsigned char> program = program_of(text, regex_syntax::posix_extended);
    std::vector<unsigned char> members;
    if (program.empty() || program[0] != op_set)
        return members;
    for (unsigned c = 0; c < 256; ++c)
        if (set_has_member(program.data(), c))
            members.push_back(static_cast<unsigned char>(c));
    return members;
}

TEST(RegexProgram, LiteralRunsStopBeforeARepeatedByte)
{
    // Jump offsets are signed 16-bit values, low byte first, counted from the end of their
    // instruction. The push at 3 ends at 6, and 6 + 6 = 12 is the end of the program. The loop end
    // at 9 ends at 12, and 0xFFF7 is -9, which leads back to 3. The star binds to "b" alone, so
    // "a" needs a run of its own.
    const std::vector<unsigned char> program = program_of("ab*", regex_syntax::posix_extended);
    // exact "a", push_failure past the loop, exact "b", loop end back to the push.
    const std::vector<unsigned char> expected = {op_exact, 1, 'a', op_push_failure,   6,    0,
                                                 op_exact, 1, 'b', op_maybe_pop_jump, 0xF7, 0xFF};
    EXPECT_EQ(program, expected);
    EXPECT_EQ(program_of("abc", regex_syntax::posix_extended),
              (std::vector<unsigned char>{op_exact, 3, 'a', 'b', 'c'}));
}

TEST(RegexProgram, LongLiteralRunsSplitAfter255Bytes)
{
    // The run length is a single byte, so 300 bytes become runs of 255 and 45, each with a
    // two-byte header. The second header therefore starts at 2 + 255 = 257.
    const std::vector<unsigned char> program = program_of(std::string(300, 'x'), regex_syntax::posix_extended);
    ASSERT_EQ(program.size(), 2u + 255 + 2 + 45);
    EXPECT_EQ(program[1], 255);
    EXPECT_EQ(program[257], op_exact);
    EXPECT_EQ(program[258], 45);
}

TEST(RegexProgram, PlusSkipsTheFailurePushOnItsFirstPass)
{
    // The dummy jump ends at 3 and its offset of 3 leads to 6, just past the push_failure at 3.
    // The first "a" is thus required, and later passes come back through the push.
    const std::vector<unsigned char> program = program_of("a+", regex_syntax::posix_extended);
    ASSERT_GE(program.size(), 6u);
    EXPECT_EQ(program[0], op_dummy_failure_jump);
    EXPECT_EQ(read_int16(&program[1]), 3);
    EXPECT_EQ(program[3], op_push_failure);
}

TEST(RegexProgram, DotStarBeforeNewlineKeepsTheSubjectPosition)
{
    // The jump at 4 goes back to op_any at 3 and not to the push at 0, so the push runs once for
    // the whole loop instead of once per byte.
    const std::vector<unsigned char> program =
        program_of(".*\n", regex_syntax::posix_basic & ~regex_syntax::dot_matches_newline);
    ASSERT_GE(program.size(), 7u);
    EXPECT_EQ(program[0], op_push_failure_keep_position);
    EXPECT_EQ(program[3], op_any);
    EXPECT_EQ(program[4], op_jump);
    EXPECT_EQ(jump_target(program.data(), 4), 3);
}

TEST(RegexProgram, IntervalsCompileToCounters)
{
    // Counter instructions take five bytes: opcode, 16-bit offset, 16-bit count. Here set_count is
    // at 0, count_down at 5 with its count at 8, and exact "a" at 10, which makes 13 bytes.
    const std::vector<unsigned char> once = program_of("a{1}", regex_syntax::posix_extended);
    // set_count, count_down 1, exact "a": a single pass needs no count_jump.
    ASSERT_EQ(once.size(), 13u);
    EXPECT_EQ(once[0], op_set_count);
    EXPECT_EQ(once[5], op_count_down);
    EXPECT_EQ(read_int16(&once[8]), 1);
    EXPECT_EQ(jump_target(once.data(), 5), 13);
    EXPECT_EQ(jump_target(once.data(), 0), 8) << "resets the count_down's count";

    // With more than one pass, ten bytes of setup come first, so count_down moves to 10, its count
    // to 13, "a" to 15 and count_jump to 18. The count_jump holds 2 because the first of the three
    // passes is made without it.
    const std::vector<unsigned char> three = program_of("a{3}", regex_syntax::posix_extended);
    ASSERT_EQ(three.size(), 23u);
    EXPECT_EQ(read_int16(&three[13]), 3);
    EXPECT_EQ(three[18], op_count_jump);
    EXPECT_EQ(read_int16(&three[21]), 2);

    // The minimum 2 goes into count_down and the maximum less one, 5 - 1 = 4, into count_jump. The
    // jump returns to the count_down at 10, after the setup, so a new pass does not reset the
    // counters.
    const std::vector<unsigned char> range = program_of("a{2,5}", regex_syntax::posix_extended);
    ASSERT_EQ(range.size(), 23u);
    EXPECT_EQ(range[10], op_count_down);
    EXPECT_EQ(read_int16(&range[13]), 2);
    EXPECT_EQ(range[18], op_count_jump);
    EXPECT_EQ(read_int16(&range[21]), 4);
    EXPECT_EQ(jump_target(range.data(), 18), 10);
    EXPECT_EQ(jump_target(range.data(), 0), 21) << "resets the count_jump's count";

    // The body is still compiled, but the jump ends at 3 and its offset of 3 leads past it to the
    // end at 6.
    const std::vector<unsigned char> never = program_of("a{0}", regex_syntax::posix_extended);
    EXPECT_EQ(never, (std::vector<unsigned char>{op_jump, 3, 0, op_exact, 1, 'a'}));
}

TEST(RegexProgram, BracketExpressionsHoldTheirMembers)
{
    // A ']' right after the opening bracket and a '-' right before the closing one are ordinary
    // members.
    EXPECT_EQ(members_of_set("[]a]"), (std::vector<unsigned char>{']', 'a'}));
    EXPECT_EQ(members_of_set("[a-]"), (std::vector<unsigned char>{'-', 'a'}));
    // The first '-' forms a range and the second is its end point, so the set runs from '%' (0x25)
    // to '-' (0x2D), nine bytes.
    EXPECT_EQ(members_of_set("[%--]"), (std::vector<unsigned char>{'%', '&', '\'', '(', ')', '*', '+', ',', '-'}));
    EXPECT_EQ(members_of_set("[[:alpha:]]").size(), 52u);
    EXPECT_EQ(members_of_set("[[:blank:]]"), (std::vector<unsigned char>{'\t', ' '}));
    EXPECT_EQ(members_of_set("[[:xdigit:]]").size(), 22u);
    EXPECT_EQ(members_of_set("[[=a=]b]"), (std::vector<unsigned char>{'a', 'b'}));
    EXPECT_EQ(members_of_set("[[.a.]-c]"), (std::vector<unsigned char>{'a', 'b', 'c'}));
    // An equivalence class holds one character, so this is no class: '[' and '=' become plain
    // members, the first ']' closes the list and the last one is a literal after it. The helper
    // looks at the first instruction only, so that literal does not matter.
    EXPECT_EQ(members_of_set("[[=abcde=]]"), (std::vector<unsigned char>{'=', '[', 'a', 'b', 'c', 'd', 'e'}));

    // The byte after op_set is the bitmap's length, and zero bytes at the end of the bitmap are
    // dropped. Byte 1 is bit 1 of the first bitmap byte, hence 0x02 and a length of 1 rather than
    // 32.
    const std::vector<unsigned char> trimmed = program_of("[\x01]", regex_syntax::posix_extended);
    EXPECT_EQ(trimmed, (std::vector<unsigned char>{op_set, 1, 0x02}));
}

TEST(RegexProgram, NegatedListsMayExcludeNewline)
{
    // op_not_set stores the bytes it refuses, so a newline that is a member here is one the list
    // does not match.
    const std::vector<unsigned char> newline_sensitive =
        program_of("[^a]", regex_syntax::posix_extended | regex_syntax::negated_lists_exclude_newline);
    ASSERT_EQ(newline_sensitive[0], op_not_set);
    EXPECT_TRUE(set_has_member(newline_sensitive.data(), '\n'));
    const std::vector<unsigned char> plain = program_of("[^a]", regex_syntax::posix_extended);
    EXPECT_FALSE(set_has_member(plain.data(), '\n'));
}

TEST(RegexProgram, GroupsCountTheirNestedGroups)
{
    // Both group instructions carry the group's number and then the count of groups nested inside
    // it. The outer group is number 1 with 2 inside, and its end fills the last three bytes of the
    // program.
    const std::vector<unsigned char> program = program_of("((a)(b))", regex_syntax::posix_extended);
    ASSERT_EQ(program[0], op_group_start);
    EXPECT_EQ(program[1], 1);
    EXPECT_EQ(program[2], 2);
    EXPECT_EQ(program.back(), 2);
    EXPECT_EQ(program[program.size() - 3], op_group_end);
}

TEST(RegexProgram, GroupsAfterThe255thHaveNoInstructions)
{
    // A group number has to fit in one byte. Each "()" takes three bytes for its start and three
    // for its end, and the 256th adds none, though re_nsub still counts it.
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += "()";
    syntax_pattern pattern(text, regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    EXPECT_EQ(pattern.get()->re_nsub, 256u);
    EXPECT_EQ(pattern.get()->automaton_used, 255u * 6);
}

TEST(RegexProgram, FirstMatchOnlyEndsWithSucceed)
{
    // The option adds a closing op_succeed. Without it the program simply ends, so an empty
    // pattern gives an empty program.
    const std::vector<unsigned char> program =
        program_of("a", regex_syntax::posix_extended | regex_syntax::first_match_only);
    EXPECT_EQ(program, (std::vector<unsigned char>{op_exact, 1, 'a', op_succeed}));
    EXPECT_TRUE(program_of("", regex_syntax::posix_extended).empty());
}

TEST(RegexProgram, FirstByteMapListsPossibleStarts)
{
    // "f*" can match nothing, so both 'f' and 'g' can begin the last alternative. 'b', 'd', 'e'
    // and 'x' are missing because something must come before them.
    syntax_pattern pattern("(ab|c[de])x|f*g", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    ASSERT_EQ(regex_compile_first_bytes(pattern.get()), 0);
    const unsigned char* map = pattern.get()->first_byte_map;
    std::string starts;
    for (int c = 0; c < 256; ++c)
        if (map[c])
            starts += static_cast<char>(c);
    EXPECT_EQ(starts, "acfg");
    EXPECT_FALSE(pattern.get()->can_match_empty);
    EXPECT_TRUE(pattern.get()->first_byte_map_valid);

    // An empty match can start in front of any byte, so this flag has to be looked at along with
    // the map.
    syntax_pattern optional("a*", regex_syntax::posix_extended);
    ASSERT_EQ(regex_compile_first_bytes(optional.get()), 0);
    EXPECT_TRUE(optional.get()->can_match_empty);

    syntax_pattern dot(".", regex_syntax::posix_extended & ~regex_syntax::dot_matches_newline);
    ASSERT_EQ(regex_compile_first_bytes(dot.get()), 0);
    EXPECT_FALSE(dot.get()->first_byte_map[static_cast<unsigned char>('\n')]);
    EXPECT_TRUE(dot.get()->first_byte_map[static_cast<unsigned char>('x')]);
}

TEST(RegexProgram, MatchingRewritesLoopEndsOnce)
{
    syntax_pattern pattern("a*b", regex_syntax::posix_extended);
    ASSERT_EQ(pattern.message(), nullptr);
    // Points into the live program, not a copy, because the search rewrites the opcode in place.
    // The push is at 0, exact "a" at 3 and the loop end at 6.
    unsigned char* program = pattern.get()->automaton;
    ASSERT_EQ(program[6], op_maybe_pop_jump);
    EXPECT_EQ(regex_search(pattern.get(), "aab", 3, 0, 3, nullptr), 0);
    EXPECT_EQ(program[6], op_pop_failure_jump) << "a* before b never gives back";

    // Here the "a" after the loop can need a byte the loop has taken, so the loop end must become
    // a plain jump that keeps the saved failure points.
    syntax_pattern overlapping("a*a", regex_syntax::posix_extended);
    EXPECT_EQ(regex_search(overlapping.get(), "aaa", 3, 0, 3, nullptr), 0);
    EXPECT_EQ(overlapping.get()->automaton[6], op_jump);
}

}  // namespace
