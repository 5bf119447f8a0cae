// Printing an excerpt: headings and gap rows between spans, and for each
// line its source row, annotation row and label rows.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "excerpt_layout.h"

// Prints the spans that the layout has prepared, line by line. For each readable line the source
// row goes first among the aligned rows and returns the bounds of its non-blank text; the
// annotation row needs these to avoid underlining indentation and trailing blanks. Both rows ask
// the same point query which range covers a column, the source row in bytes for colouring and the
// annotation row in display columns for marks. All rows share the left offset and margin width,
// which keeps them aligned.
bool excerpt_range::contains_point(int row, int column, column_measure measure) const
{
    if (row < start.line)
        return false;
    if (row == start.line) {
        if (column < start.column(measure))
            return false;
        if (row < finish.line)
            return true;
        return column <= finish.column(measure);
    }
    if (row > finish.line)
        return false;
    // Rows between the ends count in full: a range from 3:5 to 5:2 holds row 3 from column 5, all
    // of row 4, and row 5 up to and including column 2.
    if (row < finish.line)
        return true;
    return column <= finish.column(measure);
}

bool excerpt_range::intersects_line(int row) const
{
    TOV_INTERNAL_CHECK(start.line <= finish.line);
    return start.line <= row && row <= finish.line;
}

// The first range containing the point decides, so a lower index wins where ranges overlap and
// later ones are not consulted.
excerpt_point_state excerpt_state_at_point(const excerpt_layout& layout, int row, int column, int first_non_blank,
                                           int last_non_blank, column_measure measure)
{
    const heap_vector<excerpt_range>& ranges = layout.ranges();
    for (uint32_t i = 0; i < ranges.length(); i++) {
        const excerpt_range& range = ranges[i];
        if (range.marking == DISPLAY_LINES_ONLY)
            continue;
        if (!range.contains_point(row, column, measure))
            continue;
        const bool caret = range.marking == DISPLAY_CARET_AND_RANGE && range.caret.line == row &&
                           range.caret.column(measure) == column;
        // A caret is reported before the bounds are looked at, so it is drawn even on a blank or
        // past the end of the text.
        if (caret)
            return {true, int(i), true};
        const bool inside = first_non_blank <= column && column <= last_non_blank;
        return {inside, int(i), false};
    }
    return {false, -1, false};
}

// With line numbers, spans are separated by gap rows; without them, the hook announces each later
// span. The first span gets a heading only if it ends before the primary line. A row of 0 or less
// cannot be read but does not stop the loop, since real lines may follow it.
void excerpt_layout::print_spans()
{
    for (uint32_t i = 0; i < line_spans_.length(); i++) {
        const line_span& span = line_spans_[i];
        if (show_line_numbers_) {
            if (i > 0)
                print_gap_row();
        } else if ((i > 0 || primary_point_.line > span.last_line) && engine_->start_span_hook) {
            engine_->start_span_hook(engine_, span_heading_location(span));
        }
        // Wider than a line number, so that the last possible line ends the loop.
        // Lines are read in order: past the end of the file no later row can be
        // read either.
        for (long long row = span.first_line; row <= span.last_line; row++)
            if (!print_line(int(row)) && row > 0)
                break;
    }
}

// Reads the row before printing anything, so an unreadable line leaves no partial output.
bool excerpt_layout::print_line(int row)
{
    text_span text;
    if (!read_row(row, &text))
        return false;
    print_leading_fixits(row);
    const line_bounds bounds = print_source_row(row, text);
    if (should_print_annotation_row(row))
        print_annotation_row(row, bounds);
    if (show_labels_)
        print_any_labels(row);
    print_trailing_fixits(row, text);
    return true;
}

// Fills the margin to the width of a source row's number, so the bars line up. The margin
// character takes at most the last three columns: width 5 with '+' gives "  +++ |".
void excerpt_layout::start_annotation_line(char margin_char)
{
    pp_write_prefix(printer_);
    if (!show_line_numbers_)
        return;
    const int spaces = std::max(0, linenum_width_ - 3);
    for (int i = 0; i < spaces; i++)
        pp_put_char(printer_, ' ');
    for (int i = spaces; i < linenum_width_; i++)
        pp_put_char(printer_, margin_char);
    pp_put_string(printer_, " |");
}

void excerpt_layout::print_gap_row()
{
    pp_write_prefix(printer_);
    // One dot more than the number width, covering the space after the number as well.
    for (int i = 0; i <= linenum_width_; i++)
        pp_put_char(printer_, '.');
    pp_put_newline(printer_);
}

// Returns the length without trailing spaces, tabs and carriage returns, the last of which are
// left over from CRLF line ends; a blank line gives 0.
int get_line_bytes_without_trailing_whitespace(const char* line, int length)
{
    TOV_INTERNAL_CHECK(length >= 0);
    while (length > 0) {
        const char c = line[length - 1];
        if (c != ' ' && c != '\t' && c != '\r')
            break;
        length--;
    }
    return length;
}

line_bounds excerpt_layout::print_source_row(int row, text_span text)
{
    pp_write_prefix(printer_);
    if (show_line_numbers_) {
        for (int i = num_digits(row); i < linenum_width_; i++)
            pp_put_char(printer_, ' ');
        pp_format_and_put(printer_, "%i | ", row);
    } else {
        pp_put_char(printer_, ' ');
    }
    colorizer_.set_normal();

    const int length = get_line_bytes_without_trailing_whitespace(text.data(), int(text.length()));
    cpp_display_width_computation walk(reinterpret_cast<const unsigned char*>(text.data()), size_t(length), policy_);
    // A tab or wide character can straddle the left offset. With offset 36 and a tab ending at
    // column 40, four spaces stand in for its visible part, and the next character still appears
    // at column 41.
    for (int overshoot = walk.advance(left_offset_) - left_offset_; overshoot > 0; overshoot--)
        pp_put_char(printer_, ' ');

    // A blank row keeps these values, and no column lies between INT_MAX and 0, so nothing on it
    // counts as inside the text.
    line_bounds bounds = {INT_MAX, 0};
    while (!walk.done()) {
        if (colorize_source_) {
            const int byte_column = int(walk.bytes_processed()) + 1;
            // The open bounds let whitespace inside a range take its colour, unlike in the
            // annotation row.
            const excerpt_point_state state =
                excerpt_state_at_point(*this, row, byte_column, 0, INT_MAX, MEASURE_BYTES);
            if (state.in_range)
                colorizer_.set_range(state.range_index);
            else
                colorizer_.set_normal();
        }
        // Must be taken before step() moves the walk. A two-column character after column 4 covers
        // 5 and 6: 5 comes from here, 6 from display_columns() afterwards.
        const int first_column = walk.display_columns() + 1;
        decoded_character c;
        const int width = walk.step(&c);
        // Tabs are expanded here and never reach the policy's print function, so they stay blank
        // even when the source is escaped.
        if (c.valid && c.code_point == '\t') {
            for (int i = 0; i < width; i++)
                pp_put_char(printer_, ' ');
            continue;
        }
        policy_.print(printer_, c);
        if (c.valid && c.code_point == ' ')
            continue;
        if (bounds.first_non_blank == INT_MAX)
            bounds.first_non_blank = first_column;
        bounds.last_non_blank = walk.display_columns();
    }
    colorizer_.set_normal();
    pp_put_newline(printer_);
    return bounds;
}

// Range order matters: a lines-only range suppresses the row unless an earlier range already
// intersects it.
bool excerpt_layout::should_print_annotation_row(int row) const
{
    for (const excerpt_range& range : ranges_) {
        if (range.marking == DISPLAY_LINES_ONLY)
            return false;
        if (range.intersects_line(row))
            return true;
    }
    return false;
}

void excerpt_layout::print_annotation_row(int row, line_bounds bounds)
{
    // The exclusive end of the row. It always reaches past the primary caret, and grows to the
    // finish of ranges ending here or to the last non-blank column for ranges that continue below.
    int bound = primary_display_column_ + 1;
    for (const excerpt_range& range : ranges_) {
        if (row < range.start.line)
            continue;
        if (range.finish.line == row)
            bound = std::max(bound, range.finish.display_column + 1);
        else if (row < range.finish.line)
            bound = std::max(bound, bounds.last_non_blank + 1);
    }

    start_annotation_line(' ');
    pp_put_char(printer_, ' ');
    for (int column = left_offset_ + 1; column < bound; column++) {
        const excerpt_point_state state =
            excerpt_state_at_point(*this, row, column, bounds.first_non_blank, bounds.last_non_blank, MEASURE_DISPLAY);
        if (!state.in_range) {
            colorizer_.set_normal();
            pp_put_char(printer_, ' ');
            continue;
        }
        colorizer_.set_range(state.range_index);
        char mark = '~';
        // The engine configures caret characters for range indexes 0 to 2; higher ones use '^'.
        if (state.draw_caret)
            mark = state.range_index < 3 ? engine_->caret_chars[state.range_index] : '^';
        pp_put_char(printer_, mark);
    }
    colorizer_.set_normal();
    pp_put_newline(printer_);
}

// Output can only move right, so a column already past the target forces a new line, with a fresh
// margin if asked for. The label rows check their columns beforehand and so never take that path.
void excerpt_layout::move_to_column(int* column, int target, bool add_margin)
{
    if (*column > target) {
        colorizer_.set_normal();
        pp_put_newline(printer_);
        if (add_margin)
            start_annotation_line(' ');
        *column = left_offset_;
    }
    for (; *column < target; ++*column)
        pp_put_char(printer_, ' ');
}
