// The label rows under a quoted line: each label's text at its caret's
// column, with bars leading down to labels that had to move to later rows.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/range_labeler.h"
#include "excerpt_layout.h"

// Draws the text that range labelers attach to carets on one source line. The labels of that line
// are collected and sorted by column, then given rows from right to left, so one that would run
// into its right neighbour drops lower. Printing goes row by row from left to right, with bars
// above the labels that dropped, and relies on that order to know when a row is finished. Owned
// texts are freed only after the last row.
range_labeler::~range_labeler() = default;

namespace {

struct excerpt_label {
    int state_index;
    int column;
    label_text text;
    int display_width;
    int label_row;
    bool has_bar;
};

// Orders by column; at equal columns the higher range index sorts first, so the right-to-left walk
// reaches the lowest index first and gives it the upper row.
int compare_labels(const void* a, const void* b)
{
    const excerpt_label* x = static_cast<const excerpt_label*>(a);
    const excerpt_label* y = static_cast<const excerpt_label*>(b);
    if (x->column != y->column)
        return x->column < y->column ? -1 : 1;
    if (x->state_index != y->state_index)
        return x->state_index > y->state_index ? -1 : 1;
    return 0;
}

// Gives each label its row, from the rightmost one leftwards; returns the
// highest row.
int assign_label_rows(heap_vector<excerpt_label>& labels)
{
    int row = 1;
    int next_column = INT_MAX;
    for (uint32_t i = labels.length(); i-- > 0;) {
        excerpt_label& label = labels[i];
        // Requires a blank column between neighbours: a label at column 5 with width 3 fits before
        // one at column 9, but moves down before one at column 8.
        if (label.column + label.display_width >= next_column) {
            row++;
            // The label above already uses this column, so a bar here would collide with its text.
            if (label.column == next_column)
                label.has_bar = false;
        }
        label.label_row = row;
        next_column = label.column;
    }
    return row;
}

}  // namespace

void excerpt_layout::print_any_labels(int row)
{
    heap_vector<excerpt_label> labels;
    for (uint32_t i = 0; i < ranges_.length(); i++) {
        const excerpt_range& range = ranges_[i];
        if (!range.labeler || range.caret.line != row)
            continue;
        // A caret scrolled off by the left offset has no column to hang a label on.
        if (range.caret.display_column <= left_offset_)
            continue;
        // The labeler knows the range by its index in the annotated location; the colorizer uses
        // the index in ranges_, which differs once a range has been rejected.
        const label_text text = range.labeler->get_text(range.source_index);
        if (!text.text)
            continue;
        const int length = int(std::strlen(text.text));
        const int width = display_column_of_byte(text.text, size_t(length), length, policy_);
        labels.push({int(i), range.caret.display_column, text, width, 0, true});
    }
    if (labels.is_empty())
        return;

    labels.stable_sort(compare_labels);
    const int max_row = assign_label_rows(labels);
    // Rows are assigned from 1, so row 0 holds nothing but bars.
    for (int label_row = 0; label_row <= max_row; label_row++) {
        start_annotation_line(' ');
        pp_put_char(printer_, ' ');
        int column = left_offset_ + 1;
        for (const excerpt_label& label : labels) {
            // Rows never increase from left to right, so all labels further right are finished
            // too.
            if (label_row > label.label_row)
                break;
            if (label_row == label.label_row) {
                TOV_INTERNAL_CHECK(column <= label.column);
                move_to_column(&column, label.column, false);
                if (!is_path_)
                    colorizer_.set_range(label.state_index);
                pp_put_string(printer_, label.text.text);
                colorizer_.set_normal();
                column += label.display_width;
            } else if (label.has_bar) {
                TOV_INTERNAL_CHECK(column <= label.column);
                move_to_column(&column, label.column, false);
                if (!is_path_)
                    colorizer_.set_range(label.state_index);
                pp_put_char(printer_, '|');
                colorizer_.set_normal();
                column++;
            }
        }
        colorizer_.set_normal();
        pp_put_newline(printer_);
    }

    for (const excerpt_label& label : labels)
        if (label.text.owned)
            std::free(const_cast<char*>(label.text.text));
    labels.release();
}
