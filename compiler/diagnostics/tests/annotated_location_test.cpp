// Ranges of annotated locations and the acceptance rules of fix-its.

#include <gtest/gtest.h>

#include <cstring>

#include "diagnostics/annotated_location.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "line_map_fixture.h"

namespace {

class annotated : public main_file_maps {
protected:
    // b.h is entered after the main file, so other_file belongs to a different file than the
    // locations that at() gives.
    void SetUp() override
    {
        map_main_file(4, 99);
        linemap_add_ordinary_map(&set, LC_ENTER, 0, "b.h", 1);
        linemap_begin_line(&set, 1, 100);
        other_file = linemap_line_column_location(&set, linemap_last_ordinary_map(&set), 1, 3);
    }

    // Formats a fixit as start, next and text. The next location is exclusive, so an insertion
    // shows the same place twice and a removal ends in a bare space.
    std::string columns(const fixit* hint)
    {
        const expanded_location start = linemap_client_expand_location(hint->start, ASPECT_START);
        const expanded_location next = linemap_client_expand_location(hint->next, ASPECT_START);
        return std::to_string(start.line) + ":" + std::to_string(start.column) + "-" + std::to_string(next.line) + ":" +
               std::to_string(next.column) + " " + hint->text;
    }

    location_t other_file = 0;
};

// The location given to the constructor is range 0, so nineteen additions make twenty ranges and
// index i holds at(2, i).
TEST_F(annotated, ranges_move_to_the_heap_and_grow)
{
    annotated_location loc(&set, at(1, 1));
    for (int i = 1; i < 20; i++)
        loc.add_secondary_range(at(2, i), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(loc.range_count(), 20u);
    for (unsigned i = 1; i < 20; i++)
        EXPECT_EQ(loc.location_at(i), at(2, int(i)));
    loc.replace_range(2, at(3, 3), DISPLAY_LINES_ONLY);
    EXPECT_EQ(loc.range_at(2).marking, DISPLAY_LINES_ONLY);
    // An index equal to the count appends, here as the 21st range. Index 30 lies beyond that and
    // ends the process.
    loc.replace_range(20, at(4, 4), DISPLAY_CARET_AND_RANGE);
    EXPECT_EQ(loc.range_count(), 21u);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(loc.replace_range(30, at(4, 4), DISPLAY_CARET_AND_RANGE), "in replace_range");
}

TEST_F(annotated, column_override_changes_only_the_primary_expansion)
{
    annotated_location loc(&set, at(2, 5));
    loc.add_secondary_range(at(3, 5), DISPLAY_RANGE_ONLY);
    EXPECT_EQ(loc.expanded(0).column, 5);
    loc.override_column(12);
    EXPECT_EQ(loc.expanded(0).column, 12);
    EXPECT_EQ(loc.expanded(1).column, 5);
    loc.replace_range(0, at(4, 2), DISPLAY_CARET_AND_RANGE);
    EXPECT_EQ(loc.expanded(0).line, 4);
}

// The range passed in includes its last column, 7, while the stored fixit ends before its next
// column, 8.
TEST_F(annotated, replacement_spans_half_open)
{
    annotated_location loc(&set, at(2, 5));
    loc.add_replacement({at(2, 5), at(2, 7)}, "xyz");
    ASSERT_EQ(loc.fixit_count(), 1u);
    EXPECT_EQ(columns(loc.fixit_at(0)), "2:5-2:8 xyz");
}

// The first fixit covers column 5 and ends before column 6, where the second starts, so they
// become one with the text "ab". The later ones do not touch each other and stay separate.
TEST_F(annotated, adjacent_fixits_merge)
{
    annotated_location loc(&set, at(2, 5));
    loc.add_replacement({at(2, 5), at(2, 5)}, "a");
    loc.add_replacement({at(2, 6), at(2, 6)}, "b");
    ASSERT_EQ(loc.fixit_count(), 1u);
    EXPECT_EQ(columns(loc.fixit_at(0)), "2:5-2:7 ab");
    loc.add_insertion_before(at(3, 1), "c");
    // Inserting after column 4 is stored as an insertion before column 5.
    loc.add_insertion_after(at(3, 4), "d");
    loc.add_removal({at(4, 2), at(4, 3)});
    ASSERT_EQ(loc.fixit_count(), 4u);
    EXPECT_EQ(columns(loc.fixit_at(1)), "3:1-3:1 c");
    EXPECT_EQ(columns(loc.fixit_at(2)), "3:5-3:5 d");
    EXPECT_EQ(columns(loc.fixit_at(3)), "4:2-4:4 ");
}

// A text with a newline is accepted only when it is inserted at column 1 and the newline is its
// last character. The first refused case starts at column 3, the second has a newline in the
// middle.
TEST_F(annotated, newline_rules)
{
    annotated_location accepted(&set, at(2, 5));
    accepted.add_insertion_before(at(2, 1), "#include <x.h>\n");
    EXPECT_EQ(accepted.fixit_count(), 1u);
    EXPECT_TRUE(accepted.fixit_at(0)->ends_with_newline());

    struct {
        location_t where;
        const char* text;
    } refused[] = {{at(2, 3), "line\n"}, {at(2, 1), "two\nlines\n"}};
    for (const auto& c : refused) {
        annotated_location loc(&set, at(2, 5));
        // This fixit is acceptable by itself. The refusal of the next one drops it as well, and
        // the one added after that is ignored, so a location offers its complete set of fix-its or
        // none.
        loc.add_insertion_before(at(3, 1), "kept?");
        loc.add_insertion_before(c.where, c.text);
        EXPECT_EQ(loc.fixit_count(), 0u) << c.text;
        EXPECT_TRUE(loc.fixits_refused());
        loc.add_insertion_before(at(4, 1), "ignored");
        EXPECT_EQ(loc.fixit_count(), 0u);
    }
}

TEST_F(annotated, spans_must_stay_on_one_line_of_one_file)
{
    {
        annotated_location loc(&set, at(2, 5));
        loc.add_fixit(at(2, 5), at(3, 1), "x");
        EXPECT_EQ(loc.fixit_count(), 0u);
        EXPECT_TRUE(loc.fixits_refused());
    }
    {
        annotated_location loc(&set, at(2, 5));
        loc.add_fixit(at(2, 5), other_file, "x");
        EXPECT_TRUE(loc.fixits_refused());
    }
    {
        annotated_location loc(&set, at(2, 5));
        loc.add_fixit(at(2, 5), 0x60000001, "x");
        EXPECT_TRUE(loc.fixits_refused());
    }
    {
        annotated_location loc(&set, at(2, 5));
        // The next location may equal the start, as in an insertion, but must not come before it.
        loc.add_fixit(at(2, 6), at(2, 5), "backwards");
        EXPECT_TRUE(loc.fixits_refused());
    }
}

// The insertion point would be column 128, one past the last column that can be encoded here. The
// addition fails as a refusal, which also discards the fixit added before it.
TEST_F(annotated, insertion_after_the_last_encodable_column_abandons)
{
    annotated_location loc(&set, at(2, 5));
    loc.add_insertion_before(at(2, 1), "kept");
    loc.add_insertion_after(at(2, 127), ";");
    EXPECT_EQ(loc.fixit_count(), 0u);
    EXPECT_TRUE(loc.fixits_refused());
}

TEST_F(annotated, refusing_by_location)
{
    annotated_location loc(&set, at(2, 5));
    EXPECT_FALSE(loc.refuse_fixit_at(at(2, 5)));
    EXPECT_TRUE(loc.refuse_fixit_at(0x60000001));
    // The same location passed in the first call. Once a location has been refused, later calls
    // report refusal whatever they are given.
    EXPECT_TRUE(loc.refuse_fixit_at(at(2, 5)));
}

TEST_F(annotated, many_fixits_use_the_heap)
{
    annotated_location loc(&set, at(2, 5));
    // The columns run 1, 3, up to 39, which makes twenty insertions. The gaps between them keep
    // them from merging into one.
    for (int i = 1; i <= 40; i += 2)
        loc.add_insertion_before(at(1, i), "x");
    EXPECT_EQ(loc.fixit_count(), 20u);
    EXPECT_EQ(columns(loc.last_fixit()), "1:39-1:39 x");
}

TEST_F(annotated, fixit_records)
{
    fixit hint(at(2, 3), at(2, 5), "ab", 2);
    const char* file = set.ordinary_maps[0].file;
    EXPECT_TRUE(hint.covers_line(file, 2));
    EXPECT_FALSE(hint.covers_line(file, 3));
    EXPECT_FALSE(hint.covers_line("a copy", 2));
    // The fixit ends before column 5, so text starting at column 6 leaves a gap and is not
    // appended. Text starting exactly at column 5 is, and the length grows from 2 to 4.
    EXPECT_FALSE(hint.try_append(at(2, 6), at(2, 7), "c", 1));
    EXPECT_TRUE(hint.try_append(at(2, 5), at(2, 7), "cd", 2));
    EXPECT_STREQ(hint.text, "abcd");
    EXPECT_EQ(hint.length, 4u);
    EXPECT_FALSE(hint.ends_with_newline());
}

}  // namespace
