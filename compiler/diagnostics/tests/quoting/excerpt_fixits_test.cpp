// Fix-it rows of a quoted line.
#include "quoting_fixture.h"

// An insertion that ends in a newline is a whole new line. It goes above the quoted line, with a
// plus in the one-column margin that is blank on the other rows.
TEST_F(quoting, inserted_line_is_shown_before_its_line)
{
    source("int x;\n");
    annotated_location where(&maps, at(1, 1));
    where.add_insertion_before("#include <a.h>\n");
    EXPECT_EQ(quote(where), "+#include <a.h>\n int x;\n ^\n");
}

// With line numbers on, the new line has no number of its own, so pluses fill the number column
// instead.
TEST_F(quoting, inserted_line_with_line_numbers_marks_the_margin)
{
    source("int x;\n");
    engine->show_line_numbers = true;
    annotated_location where(&maps, at(1, 1));
    where.add_insertion_before("#include <a.h>\n");
    EXPECT_EQ(quote(where), "+ |+#include <a.h>\n1 | int x;\n  | ^\n");
    // The width includes the blank before the bar: 4 gives three pluses or a number padded to
    // three columns. The same location can be quoted again because it carries a fix-it, which
    // exempts it from the check for repeats.
    engine->min_margin_width = 4;
    EXPECT_EQ(quote(where), "+++ |+#include <a.h>\n  1 | int x;\n    | ^\n");
}

// The underline already marks columns 9 to 14, the very text being replaced, so no row of dashes
// is added.
TEST_F(quoting, replacement_of_the_primary_range_prints_only_its_text)
{
    source("int x = colour;\n");
    annotated_location where(&maps, range(1, 9, 14));
    where.add_replacement("color");
    EXPECT_EQ(quote(where), " int x = colour;\n"
                            "         ^~~~~~\n"
                            "         color\n");
}

// A removal has no new text to show, so the dash is printed even though the caret already marks
// the same column.
TEST_F(quoting, deletion_always_prints_its_dashes)
{
    source("int x = y;;\n");
    annotated_location where(&maps, at(1, 11));
    where.add_removal();
    EXPECT_EQ(quote(where), " int x = y;;\n"
                            "           ^\n"
                            "           -\n");
}

// The replaced range is not the primary one, so nothing underlines it yet; six dashes for columns
// 9 to 14 show what goes away.
TEST_F(quoting, replacement_elsewhere_prints_dashes_then_its_text)
{
    source("int x = colour;\n");
    annotated_location where(&maps, at(1, 5));
    where.add_replacement(range(1, 9, 14), "color");
    EXPECT_EQ(quote(where), " int x = colour;\n"
                            "     ^\n"
                            "         ------\n"
                            "         color\n");
}

// "(int)" starts at column 3 and is five columns wide, so it would run over the second insertion
// at column 6. The two become one replacement of columns 3 to 5, and the source between them, "a,
// ", is repeated in the new text. The three dashes cover those columns.
TEST_F(quoting, touching_insertions_merge_with_the_source_between)
{
    source("f(a, b);\n");
    annotated_location where(&maps, at(1, 3));
    where.add_insertion_before(at(1, 3), "(int)");
    where.add_insertion_before(at(1, 6), "(long)");
    EXPECT_EQ(quote(where), " f(a, b);\n"
                            "   ^\n"
                            "   ---\n"
                            "   (int)a, (long)\n");
}

// "*" takes up column 3 alone and leaves column 10 free, so no merging is needed and each
// insertion keeps its own place in the row.
TEST_F(quoting, insertions_apart_share_one_row)
{
    source("f(first, second);\n");
    annotated_location where(&maps, at(1, 3));
    where.add_insertion_before(at(1, 3), "*");
    where.add_insertion_before(at(1, 10), "&");
    EXPECT_EQ(quote(where), " f(first, second);\n"
                            "   ^\n"
                            "   *      &\n");
}

TEST_F(quoting, fixits_on_two_lines_print_under_their_own_lines)
{
    source("a = 1\nb = 2\n");
    annotated_location where(&maps, at(1, 5));
    where.add_insertion_after(at(1, 5), ";");
    where.add_insertion_after(at(2, 5), ";");
    EXPECT_EQ(quote(where), " a = 1\n"
                            "     ^\n"
                            "      ;\n"
                            " b = 2\n"
                            "      ;\n");
}

// The row loses the same 32 columns on the left as the source line, so column 61 is printed as
// column 29. Without the shift the "Y" would no longer stand under the caret.
TEST_F(quoting, fixit_rows_follow_the_left_offset)
{
    source(std::string(60, 'a') + "X" + std::string(19, 'b') + "\n");
    engine->max_source_width = 40;
    annotated_location where(&maps, at(1, 61));
    where.add_replacement("Y");
    EXPECT_EQ(quote(where), " " + std::string(28, 'a') + "X" + std::string(19, 'b') + "\n " + std::string(28, ' ') +
                                "^\n " + std::string(28, ' ') + "Y\n");
}

// Positions are one-based byte columns and the last byte belongs to the range, whereas the
// expected text is laid out in display columns.
struct fixit_column_case {
    const char* name;
    const char* line;
    int caret_byte;
    int first_byte;
    int last_byte;
    const char* replacement;
    const char* expected;
};

// Joins the quoting fixture with a table parameter, so each case gets a fresh fixture and its own
// source text.
class fixit_columns : public quoting, public ::testing::WithParamInterface<fixit_column_case> {};

// Fix-it rows are laid out in display columns, like the annotation row.
TEST_P(fixit_columns, follow_tabs_and_wide_characters)
{
    const fixit_column_case& c = GetParam();
    source(std::string(c.line) + "\n");
    annotated_location where(&maps, at(1, c.caret_byte));
    where.add_replacement(range(1, c.first_byte, c.last_byte), c.replacement);
    EXPECT_EQ(quote(where), c.expected);
}

// After the tab, byte 6 is display column 13, because the tab spans eight columns. The wide
// character has three bytes but two columns, so bytes 7 and 8 are shown in columns 6 and 7.
INSTANTIATE_TEST_SUITE_P(units, fixit_columns,
                         ::testing::Values(fixit_column_case{"after_a_tab", "\tx = y;", 2, 6, 6, "z",
                                                             "         x = y;\n"
                                                             "         ^\n"
                                                             "             -\n"
                                                             "             z\n"},
                                           fixit_column_case{"after_a_wide_character", "\xe4\xb8\xad = ab;", 1, 7, 8,
                                                             "c",
                                                             " \xe4\xb8\xad = ab;\n"
                                                             " ^\n"
                                                             "      --\n"
                                                             "      c\n"}),
                         [](const ::testing::TestParamInfo<fixit_column_case>& info) { return info.param.name; });

// The plus in the margin stays uncoloured and the inserted text takes the insert colour. In the
// replacement, the dashes have the delete colour and the new text the insert colour.
TEST_F(quoting, fixit_colours)
{
    source("int x = colour;\n");
    engine->printer->show_color = true;
    annotated_location where(&maps, at(1, 5));
    where.add_insertion_before(at(1, 1), "#include <a.h>\n");
    where.add_replacement(range(1, 9, 14), "color");
    // The sequences are looked up by name, so the expected text follows whatever colours are set
    // up.
    const std::string error = color_start(true, "error");
    const std::string insert = color_start(true, "fixit-insert");
    const std::string remove = color_start(true, "fixit-delete");
    const std::string stop = color_end_sequence(true);
    EXPECT_EQ(quote(where), "+" + insert + "#include <a.h>" + stop + "\n" + " int x = colour;\n" + "     " + error +
                                "^" + stop + "\n" + "         " + remove + "------" + stop + "\n" + "         " +
                                insert + "color" + stop + "\n");
}
