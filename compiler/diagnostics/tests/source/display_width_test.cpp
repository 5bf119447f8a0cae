// The display-width walk, the column conversions and the generated table.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display_width_table.h"
#include "diagnostics/display_width.h"

namespace {

// Checks how bytes of a line map to columns on screen and back under a column_policy, which holds
// the tab stop, the width of an undecodable byte and the function that gives a character's width.
// The tests of the table check its order and the widths of single code points. Later tests go
// through display_of and byte_of for the two directions, or step the walk directly to see what
// each move consumed.
const column_policy standard_policy = {8, 1, unicode_display_width};

// Gives the width of the first byte_column bytes, so the result is the column in which the last of
// them ends: 2 bytes of "\tx" give 8 + 1 = 9.
int display_of(const std::string& line, int byte_column, const column_policy& policy = standard_policy)
{
    return display_column_of_byte(line.data(), line.size(), byte_column, policy);
}

// Gives the number of bytes needed to cover display_column columns, counting whole characters.
int byte_of(const std::string& line, int display_column, const column_policy& policy = standard_policy)
{
    return byte_column_of_display(line.data(), line.size(), display_column, policy);
}

}  // namespace

TEST(display_width_table, generated_from_unicode_15)
{
    ASSERT_EQ(display_width_range_count, 957u);
    // A range stores just its last code point and begins after the end of the one before: the
    // second covers U+0300 to U+036F.
    EXPECT_EQ(display_width_ranges[0].last, 0x2FFu);
    EXPECT_EQ(display_width_ranges[0].width, 1);
    EXPECT_EQ(display_width_ranges[1].last, 0x36Fu);
    EXPECT_EQ(display_width_ranges[1].width, 0);
    EXPECT_EQ(display_width_ranges[956].last, 0xE01EFu);
    EXPECT_EQ(display_width_ranges[956].width, 0);
    // The ends must rise strictly for a lookup to find one range per code point, and neighbours of
    // equal width would have to be a single range.
    for (unsigned i = 1; i < display_width_range_count; i++) {
        EXPECT_LT(display_width_ranges[i - 1].last, display_width_ranges[i].last) << i;
        EXPECT_NE(display_width_ranges[i - 1].width, display_width_ranges[i].width) << i;
        EXPECT_LE(display_width_ranges[i].width, 2) << i;
    }
}

TEST(display_width_table, widths_of_code_points)
{
    // Code points after the last range, which ends at U+E01EF, have width 1; that includes
    // 0x7FFFFFFF, which lies beyond Unicode.
    struct {
        uint32_t code_point;
        int width;
    } const cases[] = {
        {'a', 1},     {0x00, 1},     {0x7F, 1},       {0xAD, 1},     // below U+0300: always 1
        {0x0301, 0},  {0x200B, 0},   {0xFE0F, 0},     {0x20DD, 0},   // Mn, Cf, Mn, Me
        {0x0600, 1},  {0x06DD, 1},   {0x110BD, 1},    {0x0890, 1},   // prepended marks
        {0x1160, 0},  {0x11FF, 0},   {0xD7B0, 0},     {0xD7FB, 0},   // Jamo vowels, finals
        {0x1100, 2},  {0x65E5, 2},   {0xFF01, 2},     {0x1F600, 2},  // wide, fullwidth
        {0x3248, 2},  {0x324F, 2},   {0x3250, 2},     {0x20000, 2},
        {0x2028, 1},  {0x0378, 1},   {0xE0001, 0},    {0xE01EF, 0},  // unassigned, tags
        {0xE01F0, 1}, {0x10FFFF, 1}, {0x7FFFFFFF, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unicode_display_width(c.code_point), c.width) << std::hex << c.code_point;
}

TEST(display_width, tabs_expand_to_tab_stops)
{
    EXPECT_EQ(display_of("\tx", 1), 8);
    EXPECT_EQ(display_of("\tx", 2), 9);
    // "ab" fills 2 columns and the tab adds the 6 that are left to the stop at 8.
    EXPECT_EQ(display_of("ab\tx", 3), 8);
    EXPECT_EQ(display_of("ab\tx", 4), 9);
    const column_policy four = {4, 1, unicode_display_width};
    // Five letters, then 3 columns to the next multiple of 4.
    EXPECT_EQ(display_of("abcde\t", 6, four), 8);
    // Display column 5 of "ab<tab>x" lies inside the tab: the tab is consumed.
    EXPECT_EQ(byte_of("ab\tx", 5), 3);
}

TEST(display_width, characters_and_undecodable_bytes)
{
    EXPECT_EQ(display_of("\xC3\xA9", 2), 1);
    EXPECT_EQ(display_of("\xE9x", 1), 1);
    const column_policy wide_bad_bytes = {8, 4, unicode_display_width};
    // The undecodable byte counts as the 4 columns set in the policy, and x adds 1.
    EXPECT_EQ(display_of("\xE9x", 2, wide_bad_bytes), 5);
    // An overlong form, a surrogate and a truncated sequence are one byte each.
    EXPECT_EQ(display_of("\xC0\x80", 2), 2);
    // These three bytes would decode to U+D800, so each is counted alone.
    EXPECT_EQ(display_of("\xED\xA0\x80", 3), 3);
    EXPECT_EQ(display_of("\xE6\x97", 2), 2);

    const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // U+65E5 U+672C
    // Two characters of three bytes and two columns each.
    EXPECT_EQ(display_of(nihon, 6), 4);
    EXPECT_EQ(display_of(nihon, 3), 2);
    EXPECT_EQ(byte_of(nihon, 2), 3);
    EXPECT_EQ(byte_of(nihon, 1), 3);  // inside the first character: all of it
    EXPECT_EQ(byte_of(nihon, 0), 0);
}

TEST(display_width, columns_past_the_line)
{
    // Past the end of the line each further byte counts as one column: 4 + 6 here, and 8 + 2 for
    // the tab below.
    EXPECT_EQ(display_of("abcd", 10), 10);
    EXPECT_EQ(display_of("\t", 3), 10);
    EXPECT_EQ(byte_of("abcd", 10), 10);
    // The reverse follows the same rule: 3 bytes cover 2 columns, and the 3 columns still wanted
    // add 3 bytes.
    EXPECT_EQ(byte_of("\xE6\x97\xA5", 5), 6);
    EXPECT_EQ(display_of("abcd", 0), 0);
    EXPECT_EQ(display_of("abcd", -3), 0);
}

TEST(display_width, steps_report_what_they_consumed)
{
    // E9 opens a three-byte sequence, but E6 is not a continuation byte. The walk must give up E9
    // alone and decode the character that starts at E6.
    const unsigned char text[] = "\tb\xE9\xE6\x97\xA5";
    cpp_display_width_computation walk(text, sizeof text - 1, standard_policy);
    decoded_character c;
    EXPECT_EQ(walk.step(&c), 8);
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.code_point, 9u);
    EXPECT_EQ(walk.step(&c), 1);
    EXPECT_EQ(c.code_point, uint32_t('b'));
    EXPECT_EQ(walk.step(&c), 1);
    EXPECT_FALSE(c.valid);
    EXPECT_EQ(c.next - c.first, 1);
    EXPECT_EQ(walk.step(&c), 2);
    EXPECT_EQ(c.code_point, 0x65E5u);
    EXPECT_EQ(c.next - c.first, 3);
    EXPECT_TRUE(walk.done());
    EXPECT_EQ(walk.bytes_processed(), sizeof text - 1);
    // The sum of the steps: 8 + 1 + 1 + 2.
    EXPECT_EQ(walk.display_columns(), 12);
}

TEST(display_width, advance_overshoots_a_wide_character)
{
    const unsigned char text[] = "a\xE6\x97\xA5z";
    cpp_display_width_computation walk(text, sizeof text - 1, standard_policy);
    EXPECT_EQ(walk.advance(0), 0);
    EXPECT_EQ(walk.advance(-2), 0);
    // A character is never split: "a" gives 1 column, the next character 2, so asking for 2 moves
    // 3.
    EXPECT_EQ(walk.advance(2), 3);
    EXPECT_EQ(walk.bytes_processed(), 4u);
    // One column is left, so the return value is what was really moved and not what was asked.
    EXPECT_EQ(walk.advance(5), 1);
    EXPECT_TRUE(walk.done());
}

TEST(display_width_death, policy_without_tab_stop_or_width_is_refused)
{
    // Each policy breaks one precondition: a tab stop of 0 leaves no next stop to move to, and a
    // null width function cannot be called. The constructor must abort with its own name in the
    // message.
    const unsigned char text[] = "x";
    const column_policy no_tab_stop = {0, 1, unicode_display_width};
    EXPECT_DEATH(cpp_display_width_computation(text, 1, no_tab_stop), "cpp_display_width_computation");
    const column_policy no_width = {8, 1, nullptr};
    EXPECT_DEATH(cpp_display_width_computation(text, 1, no_width), "cpp_display_width_computation");
}
