// Which lines an excerpt shows, its spans, margins, carets and underlines.
#include "quoting_fixture.h"

// Columns are one-based and each row has a one-column margin, so a caret at column 9 has nine
// blanks before it.
TEST_F(quoting, caret_under_the_primary_column)
{
    source("int x = y;\n");
    EXPECT_EQ(quote(at(1, 9)), " int x = y;\n         ^\n");
}

// Locations such as UNKNOWN_LOCATION and BUILTINS_LOCATION name no line of a file, so there is
// nothing to quote even with show_source on.
TEST_F(quoting, nothing_without_show_source_or_at_reserved_locations)
{
    source("int x = y;\n");
    engine->show_source = false;
    EXPECT_EQ(quote(at(1, 9)), "");
    engine->show_source = true;
    EXPECT_EQ(quote(UNKNOWN_LOCATION), "");
    EXPECT_EQ(quote(BUILTINS_LOCATION), "");
}

// A plain location equal to the one just quoted gives no text. A label or a fix-it lifts that
// check, since the excerpt could then carry something new. show_labels is not turned on here, so
// having a labeler is enough.
TEST_F(quoting, plain_repeat_is_quoted_once_labelled_every_time)
{
    source("int x = y;\n");
    EXPECT_NE(quote(at(1, 9)), "");
    EXPECT_EQ(quote(at(1, 9)), "");
    fixed_text_labeler label("here");
    annotated_location labelled(&maps, at(1, 9), &label);
    EXPECT_NE(quote(labelled), "");
    EXPECT_NE(quote(labelled), "");
    annotated_location with_fixit(&maps, at(1, 9));
    with_fixit.add_replacement("z");
    EXPECT_NE(quote(with_fixit), "");
}

// The arguments are first line and column, last line and column, then the caret column. Columns 12
// to 23 make twelve marks: six tildes, the caret at 18 and five more.
TEST_F(quoting, range_is_underlined_around_its_caret)
{
    source("  result = alpha + beta;\n");
    EXPECT_EQ(quote(range(1, 12, 1, 23, 18)), "   result = alpha + beta;\n"
                                              "            ~~~~~~^~~~~~\n");
}

TEST_F(quoting, secondary_ranges_use_the_caret_characters_of_their_index)
{
    source("  result = alpha + beta;\n");
    annotated_location where(&maps, at(1, 18));
    where.add_secondary_range(range(1, 12, 16), DISPLAY_RANGE_ONLY);
    where.add_secondary_range(at(1, 20), DISPLAY_CARET_AND_RANGE);
    // Range 1 is shown without a caret, so its '1' never appears; range 2 asks for a caret and
    // gets '2'.
    engine->caret_chars[1] = '1';
    engine->caret_chars[2] = '2';
    EXPECT_EQ(quote(where), "   result = alpha + beta;\n"
                            "            ~~~~~ ^ 2\n");
}

// The first line is marked from the caret to its end at column 8. The second is marked from its
// first non-blank column, 6, up to the end of the range at 7, so its indentation is not
// underlined.
TEST_F(quoting, multiline_range_underlines_to_the_last_non_blank_column)
{
    source("a = (b +\n     c);\n");
    EXPECT_EQ(quote(range(1, 5, 2, 7, 5)), " a = (b +\n"
                                           "     ^~~~\n"
                                           "      c);\n"
                                           "      ~~\n");
}

TEST_F(quoting, ranges_two_lines_apart_form_two_spans_without_line_numbers)
{
    source("one\ntwo\nthree\nfour\n");
    annotated_location where(&maps, at(1, 1));
    where.add_secondary_range(at(3, 2), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), " one\n ^\n" + path + ":3:\n three\n  ~\n");
}

TEST_F(quoting, line_numbers_widen_the_merge_distance)
{
    source("one\ntwo\nthree\nfour\n");
    engine->show_line_numbers = true;
    annotated_location where(&maps, at(1, 1));
    where.add_secondary_range(at(3, 2), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), "1 | one\n"
                            "  | ^\n"
                            "2 | two\n"
                            "3 | three\n"
                            "  |  ~\n");
}

// The first span doesn't hold the primary line, so it needs a heading as well; when the primary
// line is in the first span, that heading is left out.
TEST_F(quoting, heading_when_the_primary_line_follows_the_first_span)
{
    source("one\ntwo\nthree\nfour\nfive\n");
    annotated_location where(&maps, at(5, 1));
    where.add_secondary_range(at(1, 2), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), path + ":1:\n one\n  ~\n" + path + ":5:\n five\n ^\n");
}

TEST_F(quoting, gap_row_and_margin_of_three_digit_spans)
{
    std::string text;
    for (int line = 1; line <= 200; line++)
        text += "line " + std::to_string(line) + "\n";
    source(text);
    engine->show_line_numbers = true;
    // With no minimum, the margin is as wide as the longest line number: 200 has three digits, so
    // 10 is padded by one blank. Between numbered spans a row of dots replaces the heading.
    engine->min_margin_width = 0;
    annotated_location where(&maps, at(10, 1));
    where.add_secondary_range(at(200, 1), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), " 10 | line 10\n"
                            "    | ^\n"
                            "....\n"
                            "200 | line 200\n"
                            "    | ~\n");
}

// Six columns include the blank before the bar, so the number is padded to five. The annotation
// row keeps the same margin without a number.
TEST_F(quoting, minimum_margin_width_pads_the_line_numbers)
{
    source("x;\n");
    engine->show_line_numbers = true;
    engine->min_margin_width = 6;
    EXPECT_EQ(quote(at(1, 1)), "    1 | x;\n      | ^\n");
}

// Range 0 is replaced, so the primary range itself asks for lines only. Both its lines are quoted,
// but even the caret is left out.
TEST_F(quoting, lines_only_range_first_suppresses_every_annotation_row)
{
    source("one\ntwo\n");
    annotated_location where(&maps, at(1, 1));
    where.replace_range(0, range(1, 1, 2, 3, 1), DISPLAY_LINES_ONLY);
    EXPECT_EQ(quote(where), " one\n two\n");
}

TEST_F(quoting, range_in_another_file_is_dropped)
{
    source("one\n");
    const location_t here = at(1, 2);
    const location_t next_to_it = at(1, 3);
    // Entering other.h starts a new map, so the location made next belongs to another file than
    // the primary one.
    linemap_add_ordinary_map(&maps, LC_ENTER, 0, "other.h", 1);
    linemap_begin_line(&maps, 1, 100);
    const location_t elsewhere = linemap_column_location(&maps, 3);
    annotated_location where(&maps, here);
    where.add_secondary_range(elsewhere, DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), " one\n  ^\n");
    // Real locations have to be in the same file. A reserved location is compatible with itself
    // but not with a real one.
    EXPECT_FALSE(locations_compatible(here, elsewhere));
    EXPECT_TRUE(locations_compatible(here, next_to_it));
    EXPECT_TRUE(locations_compatible(UNKNOWN_LOCATION, UNKNOWN_LOCATION));
    EXPECT_FALSE(locations_compatible(UNKNOWN_LOCATION, here));
}

TEST_F(quoting, unreadable_lines_are_skipped)
{
    source("one\n", 3);
    annotated_location where(&maps, at(1, 1));
    where.add_secondary_range(at(2, 1), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), " one\n ^\n");
}

TEST_F(quoting, range_ending_far_past_the_end_of_the_file)
{
    source("one\ntwo\n");
    linemap_add_ordinary_map(&maps, LC_RENAME, 0, path.c_str(), 2000000000);
    linemap_begin_line(&maps, 2000000000, 100);
    annotated_location where(&maps, at(1, 1));
    where.add_secondary_range(location_make(at(1, 2), at(1, 2), at(2000000000, 1)), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(quote(where), " one\n ^~~\n two\n ~~~\n");
}

// The line has 80 columns and the caret is at column 61. Dropping 32 columns on the left moves it
// to column 29 and leaves 28 of the 60 leading letters.
TEST_F(quoting, long_line_is_shifted_so_the_caret_stays_visible)
{
    source(std::string(60, 'a') + "X" + std::string(19, 'b') + "\n");
    engine->max_source_width = 40;
    const std::string excerpt = quote(at(1, 61));
    // The caret lies 10 columns from the right edge of the 40 allowed.
    const std::string shown = std::string(28, 'a') + "X" + std::string(19, 'b');
    EXPECT_EQ(excerpt, " " + shown + "\n " + std::string(28, ' ') + "^\n");
}

// A width of 2 leaves too little room for a useful shift, so the line is printed whole, beyond the
// limit, and the caret stays in column 6.
TEST_F(quoting, no_shift_when_too_little_of_the_line_would_remain)
{
    source("abcdef\n");
    engine->max_source_width = 2;
    EXPECT_EQ(quote(at(1, 6)), " abcdef\n      ^\n");
}

// The upper row has the tens digit at each tenth column and the lower row the units, so column 10
// reads as 1 over 0.
TEST_F(quoting, ruler_rows_cover_the_maximum_width)
{
    source("x\n");
    engine->show_ruler = true;
    engine->max_source_width = 12;
    EXPECT_EQ(quote(at(1, 1)), "          1  \n 123456789012\n x\n ^\n");
}

TEST_F(quoting, ruler_without_a_width_limit_covers_the_primary_line)
{
    source("abc\n");
    engine->show_ruler = true;
    // INT_MAX stands for no limit, and a ruler that long can't be printed. It covers the primary
    // line and one column more instead, four for "abc", with the tens row left blank.
    EXPECT_EQ(engine->max_source_width, INT_MAX);
    EXPECT_EQ(quote(at(1, 2)), "     \n 1234\n abc\n  ^\n");
}

// colorize_source colours the marked characters in the source row as well, with the same colours
// as the marks below them.
TEST_F(quoting, colours_of_the_kind_and_ranges)
{
    source("a + b\n");
    engine->colorize_source = true;
    engine->printer->show_color = true;
    annotated_location where(&maps, at(1, 3));
    where.add_secondary_range(at(1, 5), DISPLAY_RANGE_ONLY);
    const std::string excerpt = quote(where);
    const std::string error = color_start(true, "error");
    const std::string range1 = color_start(true, "range1");
    const std::string stop = color_end_sequence(true);
    EXPECT_EQ(excerpt, " a " + error + "+" + stop + " " + range1 + "b" + stop + "\n" + "   " + error + "^" + stop +
                           " " + range1 + "~" + stop + "\n");
}

TEST_F(quoting, add_nearby_range_only_within_the_current_spans)
{
    source("one\ntwo\nthree\nfour\n");
    engine->show_ruler = true;
    const size_t before = output().size();
    annotated_location where(&maps, at(1, 1));
    EXPECT_FALSE(add_nearby_range(&where, at(2, 1), true, nullptr));
    EXPECT_EQ(where.range_count(), 1u);
    EXPECT_TRUE(add_nearby_range(&where, at(2, 1), false, nullptr));
    EXPECT_EQ(where.range_count(), 2u);
    EXPECT_EQ(where.range_at(1).marking, DISPLAY_RANGE_ONLY);
    EXPECT_TRUE(add_nearby_range(&where, at(1, 3), true, nullptr));
    // Flushing first makes sure that text still held by the printer would show up in the size.
    pp_flush_output(engine->printer);
    EXPECT_EQ(output().size(), before);
}

// A note at the location just quoted prints its message alone, as the excerpt is already above it.
// Another column on the same line counts as a new location and is quoted again.
TEST_F(quoting, notes_are_quoted_unless_at_the_location_just_quoted)
{
    source("int x = y;\n");
    EXPECT_NE(quote(at(1, 9)), "");
    size_t before = output().size();
    diagnostic_add_note(engine, at(1, 9), "same place");
    EXPECT_EQ(output().substr(before), path + ":1: note: same place\n");
    // The mark is taken again so that the next comparison sees the second note alone.
    before = output().size();
    diagnostic_add_note(engine, at(1, 5), "elsewhere");
    EXPECT_EQ(output().substr(before), path + ":1: note: elsewhere\n int x = y;\n     ^\n");
}

// Locations inside an expansion are compatible when both come from the macro's body or both from
// the same argument. "+" and "b" come from the body and "y" from the argument, so "y" doesn't go
// with "+". A token of the body doesn't go with the expansion point either, which is an ordinary
// location.
TEST_F(quoting, macro_locations_are_compatible_from_the_same_part_of_the_expansion)
{
    source("#define M(a) a + b\nint x = M(y);\n");
    const location_t expansion = at(2, 9);
    // Three tokens, one for each of "y", "+" and "b", which are recorded below as 0 to 2.
    const macro_line_map* macro = linemap_add_macro_map(&maps, nullptr, expansion, 3);
    const location_t argument = linemap_record_macro_token(macro, 0, at(2, 11), at(1, 14));
    const location_t plus = linemap_record_macro_token(macro, 1, at(1, 16), at(1, 16));
    const location_t b = linemap_record_macro_token(macro, 2, at(1, 18), at(1, 18));
    EXPECT_TRUE(locations_compatible(plus, b));
    EXPECT_FALSE(locations_compatible(argument, plus));
    EXPECT_FALSE(locations_compatible(plus, expansion));
    EXPECT_TRUE(locations_compatible(argument, argument));
}
