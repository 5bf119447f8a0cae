// Label rows under a quoted line.
#include "diagnostics/range_labeler.h"
#include "quoting_fixture.h"

// The label text starts in the column of its bar, which is the caret's column.
TEST_F(quoting, one_label_has_a_bar_then_its_text)
{
    source("int x = y + z;\n");
    engine->show_labels = true;
    fixed_text_labeler label("int");
    annotated_location where(&maps, at(1, 9), &label);
    EXPECT_EQ(quote(where), " int x = y + z;\n"
                            "         ^\n"
                            "         |\n"
                            "         int\n");
}

// "long left" would run from column 9 to 17, across the bar at column 13. The rightmost label is
// therefore printed first, with the left bar carried on beside it, and the left text takes the
// next row.
TEST_F(quoting, labels_that_would_touch_take_rows_of_their_own)
{
    source("int x = y + z;\n");
    engine->show_labels = true;
    fixed_text_labeler left("long left");
    fixed_text_labeler right("right");
    annotated_location where(&maps, at(1, 9), &left);
    where.add_secondary_range(at(1, 13), DISPLAY_RANGE_ONLY, &right);
    EXPECT_EQ(quote(where), " int x = y + z;\n"
                            "         ^   ~\n"
                            "         |   |\n"
                            "         |   right\n"
                            "         long left\n");
}

// The one-column label at column 9 ends well before column 13, so both texts fit in one row.
TEST_F(quoting, labels_apart_share_the_text_row)
{
    source("int x = y + z;\n");
    engine->show_labels = true;
    fixed_text_labeler left("a");
    fixed_text_labeler right("b");
    annotated_location where(&maps, at(1, 9), &left);
    where.add_secondary_range(at(1, 13), DISPLAY_RANGE_ONLY, &right);
    EXPECT_EQ(quote(where), " int x = y + z;\n"
                            "         ^   ~\n"
                            "         |   |\n"
                            "         a   b\n");
}

// With the same column there is one bar, and the texts are stacked in the order of their ranges,
// primary first. The second range adds no underline of its own, since the caret holds that column.
TEST_F(quoting, labels_at_one_column_share_one_bar)
{
    source("int x = y + z;\n");
    engine->show_labels = true;
    fixed_text_labeler first("first");
    fixed_text_labeler second("second");
    annotated_location where(&maps, at(1, 9), &first);
    where.add_secondary_range(at(1, 9), DISPLAY_RANGE_ONLY, &second);
    EXPECT_EQ(quote(where), " int x = y + z;\n"
                            "         ^\n"
                            "         |\n"
                            "         first\n"
                            "         second\n");
}

// Owned texts are the caller's to free; a null text means no label.
class owning_labeler : public range_labeler {
public:
    // The flag in the result says whether the text is owned. strdup makes a new heap copy at every
    // call, so it is returned with true, while the null text has nothing to free.
    label_text get_text(unsigned index) const override
    {
        // Index 0 is the primary range and index 1 the secondary one added by the test.
        if (index == 1)
            return {nullptr, false};
        return {strdup("owned"), true};
    }
};

// A null text removes the bar as well as the label, but its range is still underlined at column
// 13.
TEST_F(quoting, owned_texts_are_printed_and_null_texts_dropped)
{
    source("int x = y + z;\n");
    engine->show_labels = true;
    owning_labeler labels;
    annotated_location where(&maps, at(1, 9), &labels);
    where.add_secondary_range(at(1, 13), DISPLAY_RANGE_ONLY, &labels);
    EXPECT_EQ(quote(where), " int x = y + z;\n"
                            "         ^   ~\n"
                            "         |\n"
                            "         owned\n");
}

// The labeler is attached as in the first test; just the show_labels setting is left alone.
TEST_F(quoting, labels_are_not_shown_unless_asked)
{
    source("int x = y + z;\n");
    fixed_text_labeler label("int");
    annotated_location where(&maps, at(1, 9), &label);
    EXPECT_EQ(quote(where), " int x = y + z;\n         ^\n");
}

// In an error, each bar and text repeats the colour of its own range, error for the primary and
// range1 for the secondary.
TEST_F(quoting, label_colours_follow_their_ranges_except_on_paths)
{
    source("a + b\n");
    engine->show_labels = true;
    engine->printer->show_color = true;
    fixed_text_labeler left("l");
    fixed_text_labeler right("r");
    annotated_location where(&maps, at(1, 1), &left);
    where.add_secondary_range(at(1, 5), DISPLAY_RANGE_ONLY, &right);
    const std::string error = color_start(true, "error");
    const std::string range1 = color_start(true, "range1");
    const std::string stop = color_end_sequence(true);
    EXPECT_EQ(quote(where), " a + b\n " + error + "^" + stop + "   " + range1 + "~" + stop + "\n " + error + "|" +
                                stop + "   " + range1 + "|" + stop + "\n " + error + "l" + stop + "   " + range1 + "r" +
                                stop + "\n");

    // For a path, both ranges share the colour of the kind, and the bars and texts are printed
    // without colour.
    const std::string path_colour = color_start(true, diagnostic_kind_color_name(DIAG_PATH));
    pp_free_prefix(engine->printer);
    EXPECT_EQ(quote_as(where, DIAG_PATH),
              " a + b\n " + path_colour + "^" + stop + "   " + path_colour + "~" + stop + "\n |   |\n l   r\n");
}
