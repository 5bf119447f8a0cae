/*
 * Checks how one source line takes a series of fix-it edits. The tests feed an edited_source_line
 * through apply and compare the result through content, which also checks the terminating NUL.
 * Columns count from 1 and next is exclusive, so equal start and next insert text. Both refer to
 * the unedited line, and column_after_edits maps such a column to the edited one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/edited_source_file.h"

namespace {

std::string content(const edited_source_line& line)
{
    EXPECT_EQ(line.content[line.length], '\0');
    return std::string(line.content, size_t(line.length));
}

bool apply(edited_source_line& line, int start, int next, const char* text)
{
    return line.apply_fixit(start, next, text, int(std::strlen(text)));
}

TEST(EditedSourceLine, LaterEditsUseTheColumnsOfTheUneditedLine)
{
    const char* source = "abc = foo(bar);";
    edited_source_line line(1, source, int(std::strlen(source)));
    EXPECT_FALSE(line.actually_edited());
    ASSERT_TRUE(apply(line, 1, 4, "value"));
    EXPECT_EQ(content(line), "value = foo(bar);");
    // Three characters became five, so column 10 moves by 2 to 12. Column 1, where the edit
    // starts, moves as well.
    EXPECT_EQ(line.column_after_edits(10), 12);
    EXPECT_EQ(line.column_after_edits(1), 3);
    ASSERT_TRUE(apply(line, 7, 10, "baz"));
    ASSERT_TRUE(apply(line, 11, 14, ""));
    EXPECT_EQ(content(line), "value = baz();");
    // Column 16 is one past the 15 original characters. The shifts +2, 0 and -3 map it to 15, one
    // past the 14 edited ones.
    ASSERT_TRUE(apply(line, 16, 16, " /* ok */"));
    EXPECT_EQ(content(line), "value = baz(); /* ok */");
    EXPECT_TRUE(line.actually_edited());
    EXPECT_EQ(line.edits.length(), 4u);
    EXPECT_EQ(line.lines_after_edits(), 1);
}

TEST(EditedSourceLine, ATextEndingInANewlineIsAWholeLineInsertedBefore)
{
    edited_source_line line(5, "int x;", 6);
    // Columns play no part for a whole line: 40 to 2 is reversed and beyond the end, yet accepted.
    ASSERT_TRUE(apply(line, 40, 2, "#include <x.h>\n"));
    ASSERT_TRUE(apply(line, 1, 1, "\n"));  // one byte: an ordinary insertion
    EXPECT_EQ(line.added_lines.length(), 1u);
    EXPECT_EQ(std::string(line.added_lines[0].text), "#include <x.h>");
    EXPECT_EQ(line.added_lines[0].length, 14);
    EXPECT_EQ(line.lines_after_edits(), 2);
    EXPECT_EQ(content(line), "\nint x;");
}

TEST(EditedSourceLine, RefusesReversedColumnsAndColumnsBeyondTheLine)
{
    edited_source_line line(1, "abc", 3);
    struct {
        int start, next;
        bool applied;
    } cases[] = {{3, 2, false}, {5, 5, false}, {1, 6, false}, {4, 4, true}, {1, 4, true}};
    // A fresh line per case keeps an accepted edit from shifting the columns of the next case.
    // Column 4 is the last valid one here, the place to append.
    for (const auto& c : cases) {
        edited_source_line fresh(1, "abc", 3);
        EXPECT_EQ(apply(fresh, c.start, c.next, "x"), c.applied) << c.start << "-" << c.next;
    }
    EXPECT_FALSE(apply(line, 2, 1, ""));
    EXPECT_EQ(content(line), "abc");
    EXPECT_TRUE(line.edits.is_empty());
}

TEST(EditedSourceLine, GrowsToTwiceTheNeededLengthWhenTheTextDoesNotFit)
{
    edited_source_line line(1, "ab", 2);
    EXPECT_EQ(line.allocated, 3);
    // 12 characters and the NUL need 13 bytes, so 26 are allocated. The next edit needs 16 and
    // keeps the buffer.
    ASSERT_TRUE(apply(line, 2, 2, "0123456789"));
    EXPECT_EQ(line.length, 12);
    EXPECT_EQ(line.allocated, 26);
    EXPECT_EQ(content(line), "a0123456789b");
    ASSERT_TRUE(apply(line, 3, 3, "xyz"));
    EXPECT_EQ(line.allocated, 26);
    EXPECT_EQ(content(line), "a0123456789bxyz");
}

TEST(EditedSourceLine, RefusesColumnsInTextAnEarlierEditRemoved)
{
    struct {
        int start, next;
        bool applied;
        const char* result;
    } cases[] = {
        {4, 4, false, "ab#gh"},  // inside the removed text
        {1, 4, false, "ab#gh"},  // ends inside it
        {3, 3, false, "ab#gh"},  // at its start, which moved back
        {2, 2, true, "a_b#gh"},  // before it
        {7, 7, true, "ab#_gh"},  // just after it
        {1, 9, true, "_"},       // around it
    };
    for (const auto& c : cases) {
        edited_source_line line(1, "abcdefgh", 8);
        // Four characters become one, a shift of -3: column 7 maps to 4, just after the #, and
        // column 9 to 6, the end.
        ASSERT_TRUE(apply(line, 3, 7, "#"));
        EXPECT_EQ(apply(line, c.start, c.next, "_"), c.applied) << c.start << "-" << c.next;
        EXPECT_EQ(content(line), c.result) << c.start << "-" << c.next;
    }
}

TEST(EditedSourceLineDeathTest, AColumnBeforeTheLineIsAnInternalError)
{
    edited_source_line line(1, "abcdef", 6);
    // Column 0 ends the process, while a column past the end makes apply_fixit return false.
    EXPECT_DEATH(apply(line, 0, 2, "x"), "apply_fixit");
}

}  // namespace
