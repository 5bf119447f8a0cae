/*
 * Applies fix-its to small source files and checks the edited text, the diff and the column
 * mapping that an edit session makes of them. source() maps a file so that at() can name places in
 * it, and apply() hands one fixit directly to the session. Other tests go through
 * annotated_location and record_fixits(), or let the engine record what it reports. Fix-its name
 * columns of the original text, even after earlier edits. A location that cannot be recorded
 * invalidates the session permanently, whereas a fixit refused by apply() leaves it usable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/annotated_location.h"
#include "diagnostics/color.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/edit_session.h"
#include "diagnostics/edited_source_file.h"
#include "diagnostics/pretty_printer.h"
#include "source_files_fixture.h"
#include "support/alloc_or_exit.h"

namespace {

// Column 6 of each line is where its number starts, which the tests use to replace just the
// number.
std::string numbered_lines(int count)
{
    std::string text;
    for (int line = 1; line <= count; line++)
        text += "line " + std::to_string(line) + "\n";
    return text;
}

// Takes a malloc'd text; "(null)" for null.
std::string taken(char* text)
{
    if (!text)
        return "(null)";
    std::string copy(text);
    std::free(text);
    return copy;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count_of(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        count++;
    return count;
}

class edit_session_test : public source_files {
protected:
    // Maps a source file of the given content as the main file.
    const char* source(const std::string& content)
    {
        const char* path = file("a.c", content);
        int lines = 0;
        for (char c : content)
            lines += c == '\n';
        // One line more than there are newlines, so that a last line without one is mapped as
        // well: "one\ntwo" gives 2.
        map_file(path, lines + 1);
        return path;
    }

    bool apply(location_t start, location_t next, const char* text)
    {
        // The fixit is destroyed when this returns, so the session must not keep a pointer to it.
        const fixit hint(start, next, text, std::strlen(text));
        return session.apply_fixit(&hint);
    }

    // Each test gets its own fixture object and so starts with an empty session.
    edit_session session;
};

TEST_F(edit_session_test, AnInsertionGivesTheEditedTextAndAHunkWithContext)
{
    const char* path = source("int main()\n{\n  return 0\n}\n");
    // The line "  return 0" has ten characters, so column 11 is the place just past its end.
    ASSERT_TRUE(apply(at(3, 11), at(3, 11), ";"));
    EXPECT_EQ(taken(session.edited_text(path)), "int main()\n{\n  return 0;\n}\n");
    EXPECT_EQ(taken(session.diff_text(true)), std::string("--- ") + path + "\n+++ " + path +
                                                  "\n@@ -1,4 +1,4 @@\n int main()\n {\n"
                                                  "-  return 0\n+  return 0;\n }\n");
    // Column 12 lies behind the insertion at column 11 and moves by its one character. Other
    // lines, and files without edits, keep their columns.
    EXPECT_EQ(session.column_after_edits(path, 3, 12), 13);
    EXPECT_EQ(session.column_after_edits(path, 2, 5), 5);
    EXPECT_EQ(session.column_after_edits("other.c", 3, 12), 12);
    EXPECT_EQ(session.edited_text("other.c"), nullptr);
}

TEST_F(edit_session_test, TwoReplacementsOnALineUseTheOriginalColumns)
{
    const char* path = source("abc = foo(bar);\n");
    ASSERT_TRUE(apply(at(1, 1), at(1, 4), "value"));
    // Columns 11 to 13 are those of "bar" in the original line, although the first replacement has
    // already made the line two characters longer. For the same reason the original column 10 is
    // now 12.
    ASSERT_TRUE(apply(at(1, 11), at(1, 14), "baz"));
    EXPECT_EQ(session.column_after_edits(path, 1, 10), 12);
    EXPECT_EQ(taken(session.edited_text(path)), "value = foo(baz);\n");
    EXPECT_EQ(taken(session.diff_text(false)), "@@ -1,1 +1,1 @@\n-abc = foo(bar);\n+value = foo(baz);\n");
}

TEST_F(edit_session_test, AnInsertedLineIsCountedInTheHunkAndShiftsLaterHunks)
{
    const char* path = source(numbered_lines(20));
    ASSERT_TRUE(apply(at(5, 1), at(5, 1), "added\n"));
    ASSERT_TRUE(apply(at(15, 6), at(15, 8), "fifteen"));
    EXPECT_EQ(taken(session.diff_text(false)),
              "@@ -2,6 +2,7 @@\n line 2\n line 3\n line 4\n+added\n line 5\n line 6\n line 7\n"
              "@@ -12,7 +13,7 @@\n line 12\n line 13\n line 14\n-line 15\n+line fifteen\n"
              " line 16\n line 17\n line 18\n");
    const std::string text = taken(session.edited_text(path));
    EXPECT_NE(text.find("line 4\nadded\nline 5\n"), std::string::npos);
    EXPECT_EQ(count_of(text, "\n"), 21u);
}

TEST_F(edit_session_test, EditsSixLinesApartShareAHunkAndSevenApartDoNot)
{
    struct {
        int second_line;
        const char* headers;
    } cases[] = {{16, "@@ -7,13 +7,13 @@\n"}, {17, "@@ -7,7 +7,7 @@\n@@ -14,7 +14,7 @@\n"}};
    source(numbered_lines(20));
    for (const auto& c : cases) {
        edit_session fresh;
        const fixit first(at(10, 1), at(10, 5), "LINE", 4);
        const fixit second(at(c.second_line, 1), at(c.second_line, 5), "LINE", 4);
        ASSERT_TRUE(fresh.apply_fixit(&first));
        ASSERT_TRUE(fresh.apply_fixit(&second));
        std::string headers;
        const std::string diff = taken(fresh.diff_text(false));
        // The minus sign in the pattern matches the start of a header but not its closing "@@".
        // The newline is kept in each piece.
        for (size_t at = diff.find("@@ -"); at != std::string::npos; at = diff.find("@@ -", at + 1))
            headers += diff.substr(at, diff.find('\n', at) + 1 - at);
        EXPECT_EQ(headers, c.headers) << c.second_line;
    }
}

// The diff ends every line with a newline, while the edited text keeps the file's missing one.
// get_num_lines counts the unfinished line and reports it through its argument.
TEST_F(edit_session_test, ALastLineWithoutNewlineEndsWithOneInTheDiffOnly)
{
    const char* path = source("one\ntwo");
    ASSERT_TRUE(apply(at(2, 1), at(2, 4), "three"));
    EXPECT_EQ(taken(session.diff_text(false)), "@@ -1,2 +1,2 @@\n one\n-two\n+three\n");
    EXPECT_EQ(taken(session.edited_text(path)), "one\nthree");
    bool missing = false;
    EXPECT_EQ(session.get_file(path)->get_num_lines(&missing), 2);
    EXPECT_TRUE(missing);
}

TEST_F(edit_session_test, FilesAreDiffedInTheOrderOfTheirNames)
{
    const char* second = file("b.c", "b\n");
    const char* first = file("a.c", "a\n");
    new_maps();
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, second, 1);
    linemap_begin_line(&maps, 1, 100);
    // linemap_column_location refers to the line begun last, so this location must be taken before
    // the other file is entered.
    const location_t in_second = linemap_column_location(&maps, 1);
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, first, 1);
    linemap_begin_line(&maps, 1, 100);
    const location_t in_first = linemap_column_location(&maps, 1);
    // b.c is mapped and edited first, so only sorting by name can put a.c first in the diff.
    ASSERT_TRUE(apply(in_second, in_second, "B"));
    ASSERT_TRUE(apply(in_first, in_first, "A"));
    const std::string diff = taken(session.diff_text(true));
    EXPECT_EQ(diff, std::string("--- ") + first + "\n+++ " + first + "\n@@ -1,1 +1,1 @@\n-a\n+Aa\n" + "--- " + second +
                        "\n+++ " + second + "\n@@ -1,1 +1,1 @@\n-b\n+Bb\n");
}

TEST_F(edit_session_test, ARefusedFixitInvalidatesTheSessionForGood)
{
    const char* path = source("short\nline\n");
    EXPECT_FALSE(apply(at(1, 2), at(2, 1), "x"));  // two lines
    EXPECT_FALSE(apply(at(1, 0), at(1, 2), "x"));  // no column
    // Refusals by apply_fixit alone do not invalidate the session. Recording the fix-its of a
    // location does, as the next part shows.
    EXPECT_TRUE(session.valid());

    annotated_location spanning(&maps, at(1, 1));
    spanning.add_replacement(at(1, 1), "S");
    spanning.add_fixit(at(1, 90), at(1, 92), "beyond the line");
    session.record_fixits(&spanning);
    EXPECT_FALSE(session.valid());
    EXPECT_EQ(session.diff_text(true), nullptr);
    EXPECT_EQ(session.edited_text(path), nullptr);
    pp_context printer;
    session.write_diff(&printer, true);
    EXPECT_STREQ(pp_buffered_text(&printer), "");

    edit_session other;
    annotated_location refused(&maps, at(1, 1));
    // The span covers two lines, so the location itself refuses it and holds no fix-its. The
    // session must still become invalid when it records such a location, and then it turns down
    // even a sound fixit.
    refused.add_fixit(at(1, 1), at(2, 2), "x");
    ASSERT_TRUE(refused.fixits_refused());
    other.record_fixits(&refused);
    EXPECT_FALSE(other.valid());
    const fixit sound(at(2, 1), at(2, 1), "y", 1);
    EXPECT_FALSE(other.apply_fixit(&sound));
}

TEST_F(edit_session_test, AFixitInTextAnEarlierOneRemovedInvalidatesTheSession)
{
    const char* path = source("const int x;\n");
    annotated_location removal(&maps, at(1, 1));
    removal.add_fixit(at(1, 1), at(1, 7), "");
    session.record_fixits(&removal);
    ASSERT_TRUE(session.valid());
    EXPECT_EQ(taken(session.edited_text(path)), "int x;\n");

    annotated_location inside(&maps, at(1, 3));
    // Columns 1 to 6 were removed by the first fixit, so column 3 has no place left in the edited
    // line.
    inside.add_fixit(at(1, 3), at(1, 3), "X");
    session.record_fixits(&inside);
    EXPECT_FALSE(session.valid());
    EXPECT_EQ(session.diff_text(false), nullptr);
}

TEST_F(edit_session_test, AnUnreadableLineIsRefusedAndLeavesNoRecord)
{
    const char* path = source("only\n");
    EXPECT_FALSE(apply(at(3, 1), at(3, 1), "x"));
    ASSERT_NE(session.get_file(path), nullptr);
    EXPECT_EQ(session.get_file(path)->get_line(3), nullptr);
}

TEST_F(edit_session_test, DiffColoursFollowThePrinter)
{
    source("x\n");
    ASSERT_TRUE(apply(at(1, 1), at(1, 2), "y"));
    pp_context printer;
    printer.show_color = true;
    session.write_diff(&printer, true);
    const std::string diff = pp_buffered_text(&printer);
    const std::string hunk = color_start(true, "diff-hunk");
    const std::string stop = color_end_sequence(true);
    EXPECT_NE(diff.find(color_start(true, "diff-filename") + std::string("--- ")), std::string::npos);
    // The end sequence comes after the newline, so the colour covers the complete line.
    EXPECT_NE(diff.find(hunk + "@@ -1,1 +1,1 @@\n" + stop), std::string::npos);
    EXPECT_NE(diff.find(color_start(true, "diff-delete") + std::string("-x\n") + stop), std::string::npos);
    EXPECT_NE(diff.find(color_start(true, "diff-insert") + std::string("+y\n") + stop), std::string::npos);
}

TEST_F(edit_session_test, TheEngineRecordsFixitsItReportsAndPrintsTheDiffVerbatim)
{
    source("int f(void) { return 0 }\n    indented(1);\n");
    ASSERT_EQ(diagnostic_start_edit_session(engine), engine->edit);
    // Starting again returns the session that already exists, so edits recorded earlier are kept.
    ASSERT_EQ(diagnostic_start_edit_session(engine), engine->edit);

    annotated_location missing(&maps, at(1, 24));
    // Column 22 holds the 0, so the semicolon goes to column 23, before the space.
    missing.add_insertion_after(at(1, 22), ";");
    error_at(&missing, "expected %<;%>");
    annotated_location not_applied(&maps, at(2, 5));
    not_applied.add_replacement(at(2, 5), "X");
    not_applied.forbid_automatic_fixits();
    error_at(&not_applied, "not applied");

    pp_replace_prefix(engine->printer, strdup_or_exit("prefix: "));
    // Either setting would spoil a diff, by prefixing its lines or breaking them at ten columns.
    // Printing has to put both aside and restore them, which the last two checks confirm.
    pp_set_wrap_width(engine->printer, 10);
    diagnostic_print_edit_diff(engine);
    const std::string text = output();
    EXPECT_NE(text.find("\n@@ -1,2 +1,2 @@\n-int f(void) { return 0 }\n+int f(void) { return 0; }\n"
                        "     indented(1);\n"),
              std::string::npos)
        << text;
    EXPECT_STREQ(engine->printer->prefix, "prefix: ");
    EXPECT_EQ(engine->printer->wrapping.line_cutoff, 10);
}

// Reporting a location with a fixit does not start a session by itself, so the edit pointer stays
// null and there is nothing to print.
TEST_F(edit_session_test, AnEngineWithoutSessionPrintsNoDiff)
{
    source("x\n");
    annotated_location loc(&maps, at(1, 1));
    loc.add_replacement(at(1, 1), "y");
    error_at(&loc, "msg");
    const std::string before = output();
    diagnostic_print_edit_diff(engine);
    EXPECT_EQ(output(), before);
    EXPECT_EQ(engine->edit, nullptr);
}

// The patterns are the names of the functions, so each lookup must make its own check and name
// itself in the message.
TEST_F(edit_session_test, ANullFileNameIsAnInternalError)
{
    EXPECT_DEATH(session.get_file(nullptr), "get_file");
    EXPECT_DEATH(session.get_or_insert_file(nullptr), "get_or_insert_file");
}

}  // namespace
