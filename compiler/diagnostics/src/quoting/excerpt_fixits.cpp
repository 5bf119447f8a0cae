// Fix-it rows of a quoted line: inserted lines before it, and under it the
// insertions, deletions and replacements, with hints that would print on
// top of each other merged into one correction.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "support/alloc_or_exit.h"
#include "excerpt_layout.h"

namespace {

// Columns start..finish inclusive; finish = start - 1 is the empty range.
struct column_range {
    int start;
    int finish;

    static bool valid(int start, int finish) { return start <= finish || finish == start - 1; }

    column_range(int s, int f) : start(s), finish(f) { TOV_INTERNAL_CHECK(valid(s, f)); }
};

// One printed change on one line.
struct excerpt_correction {
    // Source bytes replaced, counted from 1; the range is empty for an insertion. Merging uses
    // bytes because the source text is indexed by byte.
    column_range affected_bytes;
    column_range affected_columns;
    // Display columns the change takes up when printed. Replacing columns 5..7 with text 6 wide
    // affects 5..7 but prints over 5..10.
    column_range printed_columns;
    char* text;
    int length;
    int display_width;
    // Size of the text buffer in bytes, terminator included.
    int allocated;

    bool is_insertion() const { return affected_bytes.start == affected_bytes.finish + 1; }
};

}  // namespace

void excerpt_layout::print_leading_fixits(int row)
{
    for (const fixit* hint : fixits_) {
        if (!hint->ends_with_newline() || !hint->covers_line(primary_point_.file, row))
            continue;
        // A hint that ends in a newline must be a pure insertion, replacing nothing.
        TOV_INTERNAL_CHECK(hint->start == hint->next);
        colorizer_.set_normal();
        start_annotation_line('+');
        pp_put_char(printer_, '+');
        colorizer_.set_fixit_insert();
        // Leaves out the hint's last character, its newline; pp_put_newline writes that after the
        // colour has been stopped and resets the line length.
        for (size_t i = 0; i + 1 < hint->length; i++)
            pp_put_char(printer_, hint->text[i]);
        colorizer_.set_normal();
        pp_put_newline(printer_);
    }
}

// The corrections of one row, built from its fix-its in order.
class correction_list {
public:
    correction_list(const excerpt_char_policy& policy, text_span line) : policy_(policy), line_(line) {}
    ~correction_list()
    {
        // The records and their text come from malloc and realloc, so they are freed by hand
        // before the vector itself is released.
        for (excerpt_correction* correction : corrections_) {
            std::free(correction->text);
            std::free(correction);
        }
        corrections_.release();
    }
    correction_list(const correction_list&) = delete;
    correction_list& operator=(const correction_list&) = delete;

    void add_hint(const fixit& hint);
    const heap_vector<excerpt_correction*>& corrections() const { return corrections_; }

private:
    int text_width(const char* text, size_t length) const
    {
        return display_column_of_byte(text, length, int(length), policy_);
    }
    bool try_merge(excerpt_correction* last, const fixit& hint, column_range affected_bytes,
                   column_range affected_columns, column_range printed);

    const excerpt_char_policy& policy_;
    text_span line_;  // the row's source text
    heap_vector<excerpt_correction*> corrections_;
};

void correction_list::add_hint(const fixit& hint)
{
    const expanded_location start = location_expand_spelling(hint.start, ASPECT_START);
    expanded_location before_next = location_expand_spelling(hint.next, ASPECT_START);
    const int next_byte_column = before_next.column;
    // next is the position just past the replaced text, so one byte back is the last byte
    // replaced.
    before_next.column--;
    const bool insertion = hint.start == hint.next;

    // Replacing bytes 5 to 7 has next at 8 and gives 5..7; an insertion at 5 gives the empty range
    // 5..4.
    const column_range affected_bytes(start.column, next_byte_column - 1);
    const int start_column = location_display_column(start, policy_);
    const int finish_column = location_display_column(before_next, policy_);
    // For an insertion before_next lies in front of start, so the empty range is built from
    // start_column instead.
    const column_range affected_columns(start_column, insertion ? start_column - 1 : finish_column);
    const int width = text_width(hint.text, hint.length);
    const int last_printed = start_column + width - 1;
    const column_range printed(start_column, insertion ? last_printed : std::max(finish_column, last_printed));

    if (!corrections_.is_empty()) {
        excerpt_correction* last = corrections_[corrections_.length() - 1];
        // Hints must arrive ordered by start, because a new one is compared with the last
        // correction and no earlier one.
        TOV_INTERNAL_CHECK(last->affected_bytes.start <= affected_bytes.start);
        TOV_INTERNAL_CHECK(last->printed_columns.start <= printed.start);
        if (try_merge(last, hint, affected_bytes, affected_columns, printed))
            return;
    }

    excerpt_correction* correction = static_cast<excerpt_correction*>(malloc_or_exit(sizeof(excerpt_correction)));
    const int length = int(hint.length);
    *correction = {affected_bytes, affected_columns, printed, nullptr, length, width, length + 1};
    correction->text = static_cast<char*>(malloc_or_exit(size_t(length) + 1));
    std::memcpy(correction->text, hint.text, size_t(length));
    correction->text[length] = '\0';
    corrections_.push(correction);
}

// Joins a hint to the previous correction when their printed texts would collide, copying the
// source between them. If last replaces bytes 1..3 with 6 columns of text, it prints over 1..6; an
// insertion at column 5 then collides, so source byte 4 is copied, the new text follows, and the
// result replaces bytes 1..4. On false nothing has been changed and add_hint makes a separate
// correction.
bool correction_list::try_merge(excerpt_correction* last, const fixit& hint, column_range affected_bytes,
                                column_range affected_columns, column_range printed)
{
    // Texts that just touch, with the new one starting at finish + 1, stay separate.
    if (printed.start > last->printed_columns.finish)
        return false;
    const int between_start = last->affected_bytes.finish + 1;
    const int between_finish = affected_bytes.start - 1;
    // Directly adjacent changes give an empty range, which is valid; changes that overlap in the
    // source fail here and are not merged.
    if (!column_range::valid(between_start, between_finish))
        return false;
    if (between_finish >= int(line_.length()))
        return false;

    const int between_length = between_finish - between_start + 1;
    const int needed = last->length + between_length + int(hint.length);
    TOV_INTERNAL_CHECK(needed >= 0);
    if (needed + 1 > last->allocated) {
        // Doubling leaves room for further merges into the same correction.
        const int size = needed * 2 + 2;
        last->text = static_cast<char*>(realloc_or_exit(last->text, size_t(size)));
        last->allocated = size;
    }
    TOV_INTERNAL_CHECK(needed + 1 <= last->allocated);
    // Columns count from 1 and the source text from 0, hence the - 1.
    if (between_length > 0)
        std::memcpy(last->text + last->length, line_.data() + between_start - 1, size_t(between_length));
    std::memcpy(last->text + last->length + between_length, hint.text, hint.length);
    last->length = needed;
    last->text[needed] = '\0';
    last->affected_bytes.finish = affected_bytes.finish;
    last->affected_columns.finish = affected_columns.finish;
    const int old_width = last->display_width;
    last->display_width = text_width(last->text, size_t(needed));
    // The width is measured again over the joined text, and the printed range grows by the
    // difference.
    last->printed_columns.finish += last->display_width - old_width;
    return true;
}

// Only an exact match on a single row counts; a range that merely contains the columns does not.
bool excerpt_layout::annotation_underlines(int row, int first_column, int last_column) const
{
    for (const excerpt_range& range : ranges_)
        if (range.start.line == row && range.finish.line == row && range.start.display_column == first_column &&
            range.finish.display_column == last_column)
            return true;
    return false;
}

void excerpt_layout::print_trailing_fixits(int row, text_span text)
{
    correction_list list(policy_, text);
    for (const fixit* hint : fixits_)
        if (!hint->ends_with_newline() && hint->covers_line(primary_point_.file, row))
            list.add_hint(*hint);
    // Returns before start_annotation_line, so a row without changes prints no empty line.
    if (list.corrections().is_empty())
        return;

    int column = left_offset_;
    start_annotation_line(' ');
    for (const excerpt_correction* correction : list.corrections()) {
        if (correction->is_insertion()) {
            move_to_column(&column, correction->printed_columns.start, true);
            colorizer_.set_fixit_insert();
            pp_put_string(printer_, correction->text);
            colorizer_.set_normal();
            // column counts display columns, so it advances by the width and not by the byte
            // length.
            column += correction->display_width;
            continue;
        }
        const column_range& affected = correction->affected_columns;
        // The dashes show what is replaced. They are left out if a range already underlines
        // exactly these columns, but a deletion always gets them, as it has no text to show.
        if (correction->length == 0 || !annotation_underlines(row, affected.start, affected.finish)) {
            move_to_column(&column, affected.start, true);
            colorizer_.set_fixit_delete();
            for (; column <= affected.finish; column++)
                pp_put_char(printer_, '-');
            colorizer_.set_normal();
        }
        if (correction->length > 0) {
            // The new text belongs under the first replaced column. After dashes, column is
            // already past affected.finish, so the target lies behind it.
            move_to_column(&column, affected.start, true);
            colorizer_.set_fixit_insert();
            pp_put_string(printer_, correction->text);
            colorizer_.set_normal();
            column += correction->display_width;
        }
    }
    colorizer_.set_normal();
    pp_put_newline(printer_);
}
