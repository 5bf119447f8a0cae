/*
 * Follows the notes that cleaning a line leaves behind, from the source text to the reports and
 * the line count. Each test opens a text, has it cleaned in place, then moves the lexer's position
 * and lets the notes behind it take effect. Joined lines show up as a changed line number and line
 * base, doubtful spellings as recorded reports. The order is fixed: a line must be cleaned before
 * its notes exist.
 */
#include "line_fixture.h"

namespace {

using line_notes = line_fixture;

TEST_F(line_notes, a_joined_line_moves_to_the_next_source_line)
{
    open_text("a\\\nb\n");
    EXPECT_EQ(clean_line(), "ab");
    EXPECT_EQ(current_line_number(), 1u);
    process_notes();
    EXPECT_EQ(current_line_number(), 2u);
    // Cleaning happens in place, so the second source line starts right after the "a" of "ab", at
    // offset 1.
    EXPECT_EQ(source.line_base, source.buf + 1);
    EXPECT_TRUE(reports().empty());
}

TEST_F(line_notes, only_notes_up_to_the_lexer_position_are_acted_on)
{
    open_text("a\\\nb\\\nc\n");
    EXPECT_EQ(clean_line(), "abc");
    // In "abc" the joins lie at offsets 1 and 2. Stopping at offset 1 lets the first take effect
    // and leaves the second waiting, with cur_note as its index.
    source.cur = source.buf + 1;
    _cpp_process_line_notes(engine, 0);
    EXPECT_EQ(current_line_number(), 2u);
    EXPECT_EQ(source.cur_note, 1u);
    process_notes();
    EXPECT_EQ(current_line_number(), 3u);
    EXPECT_EQ(source.cur_note, 2u);
}

TEST_F(line_notes, space_between_backslash_and_newline)
{
    open_text("a\\ \nb\n");
    clean_line();
    process_notes();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_NONE);
    EXPECT_EQ(reports()[0].text, "backslash and newline separated by space");
    EXPECT_EQ(current_line_number(), 2u);

    open_text("/* a\\ \nb */\n");
    clean_line();
    process_notes(1);
    // Opening a text does not clear the record, so the count stays at the 1 from the first half.
    EXPECT_EQ(reports().size(), 1u) << "not inside a comment";
}

TEST_F(line_notes, backslash_newline_at_end_of_file)
{
    open_text("x\\\n");
    clean_line();
    process_notes();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].text, "backslash-newline at end of file");
    // Joining consumed the newline added past the end, so next_line has to be set back to the
    // limit.
    EXPECT_EQ(source.next_line, source.rlimit);
}

TEST_F(line_notes, trigraph_warnings)
{
    struct {
        bool trigraphs;
        bool warn;
        const char* expected;
    } const cases[] = {
        {false, true, "trigraph ?\?= ignored, use -trigraphs to enable"},
        {true, true, "trigraph ?\?= converted to #"},
        {true, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigraphs);
        recorded_reports().clear();
        open_text("?\?=x\n");
        // Options belong to the engine that open_text has just made, so setting them any earlier
        // would lose them.
        engine->options.trigraphs = c.trigraphs;
        engine->options.warn_trigraphs = c.warn;
        clean_line();
        process_notes();
        if (c.expected == nullptr) {
            EXPECT_TRUE(reports().empty());
            continue;
        }
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
        EXPECT_EQ(reports()[0].reason, CPP_WARN_TRIGRAPHS);
        EXPECT_EQ(reports()[0].text, c.expected);
    }
}

TEST_F(line_notes, trigraphs_in_comments)
{
    // Inside a comment a trigraph matters when it can join lines: "?\?/" at the line's end, even
    // with spaces after it. Followed by "x" it changes nothing and stays unreported.
    struct {
        bool trigraphs;
        const char* input;
        const char* expected;
    } const cases[] = {
        {true, "// c ?\?/\nmore\n", "trigraph ?\?/ converted to \\"},
        {false, "// c ?\?/\nmore\n", "trigraph ?\?/ ignored, use -trigraphs to enable"},
        {false, "// c ?\?/  \n", "trigraph ?\?/ ignored, use -trigraphs to enable"},
        {true, "// c ?\?( x\n", nullptr},
        {true, "// c ?\?/ x\n", nullptr},
        {false, "// c ?\?/ x\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        recorded_reports().clear();
        open_text(c.input);
        engine->options.trigraphs = c.trigraphs;
        engine->options.warn_trigraphs = 1;
        clean_line();
        process_notes(1);
        if (c.expected == nullptr) {
            EXPECT_TRUE(reports().empty());
            continue;
        }
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].text, c.expected);
    }
}

}  // namespace
