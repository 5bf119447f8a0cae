// Building an excerpt: which ranges and fix-its it shows, how its lines group
// into spans, the width of the line-number margin and the left offset.
#include <algorithm>
#include <climits>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "excerpt_layout.h"

// Works out everything about an excerpt that must be known before its first row is printed. The
// constructor's order matters: accepted ranges and fix-its supply the line spans, the last span
// gives the margin width, and the margin width enters the left offset. Ranges and fix-its that do
// not belong to the primary location's file are dropped on the way. The printing methods then only
// read these results, and the layout keeps pointers to the fix-its, so the annotated location has
// to outlive it.
excerpt_layout::excerpt_layout(diagnostic_engine* engine, annotated_location* where, diagnostic_kind kind)
    : engine_(engine), printer_(engine->printer), policy_(make_policy(engine, where)),
      primary_location_(where->location_at(0)), primary_point_(where->expanded(0)), primary_display_column_(0),
      colorizer_(engine, kind), colorize_source_(engine->colorize_source), show_labels_(engine->show_labels),
      show_line_numbers_(engine->show_line_numbers), is_path_(kind == DIAG_PATH), linenum_width_(0), left_offset_(0)
{
    primary_display_column_ = display_column_of(primary_point_, true);
    ranges_.reserve(where->range_count());
    fixits_.reserve(where->fixit_count());
    line_spans_.reserve(where->range_count() + 1);

    for (unsigned i = 0; i < where->range_count(); i++)
        maybe_add_location_range(where->range_at(i), i, false);
    keep_fixits(where);
    calculate_line_spans();
    calculate_linenum_width();
    calculate_left_offset();
}

excerpt_layout::~excerpt_layout()
{
    colorizer_.finish();
    ranges_.release();
    fixits_.release();
    line_spans_.release();
}

// The display column of an expanded byte column: the first column its
// character occupies, or the last one.
int excerpt_layout::display_column_of(expanded_location expanded, bool first_column) const
{
    // A character can fill several columns, so a range's finish takes the last one while starts
    // and carets take the first.
    if (!first_column)
        return location_display_column(expanded, policy_);
    if (expanded.column <= 0)
        return expanded.column;
    // The first column is one past the end of the preceding byte's character: for byte column 5,
    // the display column of byte 4 plus 1.
    expanded.column -= 1;
    return location_display_column(expanded, policy_) + 1;
}

namespace {

excerpt_point make_point(expanded_location expanded, int display_column)
{
    return {expanded.line, expanded.column, display_column};
}

bool in_some_span(const heap_vector<line_span>& spans, int line)
{
    for (const line_span& span : spans)
        if (span.contains(line))
            return true;
    return false;
}

}  // namespace

// Tries to add one range and returns false, leaving ranges_ unchanged, when it cannot be shown.
// The first range accepted is treated more leniently than later ones, so that a bad extent does
// not cost the excerpt its main caret.
bool excerpt_layout::maybe_add_location_range(const location_range& range, unsigned index,
                                              bool restrict_to_current_spans)
{
    const location_pair source = linemap_location_range(global_line_maps, range.location);
    const expanded_location start = location_expand_spelling(source.start, ASPECT_START);
    const expanded_location finish = location_expand_spelling(source.finish, ASPECT_FINISH);
    // The primary caret reuses the point already expanded, so the first range and the spans agree
    // on its line and column.
    const expanded_location caret = index == 0 && range.location == primary_location_
                                        ? primary_point_
                                        : location_expand_spelling(range.location, ASPECT_CARET);

    if (start.file != primary_point_.file || finish.file != primary_point_.file)
        return false;
    const bool with_caret = range.marking == DISPLAY_CARET_AND_RANGE;
    if (with_caret && caret.file != primary_point_.file)
        return false;
    if (!ranges_.is_empty() && with_caret && !locations_compatible(range.location, primary_location_))
        return false;

    excerpt_range accepted;
    accepted.start = make_point(start, display_column_of(start, true));
    accepted.finish = make_point(finish, display_column_of(finish, false));
    accepted.caret = make_point(caret, display_column_of(caret, true));
    accepted.marking = range.marking;
    accepted.source_index = index;
    accepted.labeler = range.label;

    // An extent that runs backwards or has an end incompatible with the primary location cannot be
    // underlined. A later range is rejected for it, while the first shrinks to its caret; either
    // way start.line <= finish.line holds for what is stored, which intersects_line checks.
    if (start.line > finish.line || !locations_compatible(source.start, primary_location_) ||
        !locations_compatible(source.finish, primary_location_)) {
        if (!ranges_.is_empty())
            return false;
        accepted.start = accepted.caret;
        accepted.finish = accepted.caret;
    }

    // For ranges added after construction: the spans and margin are not recalculated, so a range
    // must lie on lines that are already going to be printed.
    if (restrict_to_current_spans) {
        if (!in_some_span(line_spans_, accepted.start.line))
            return false;
        if (!in_some_span(line_spans_, accepted.finish.line))
            return false;
        if (with_caret && !in_some_span(line_spans_, accepted.caret.line))
            return false;
    }
    ranges_.push(accepted);
    return true;
}

namespace {

// The vector holds pointers, so the comparator receives pointers to pointers.
int compare_fixit_starts(const void* a, const void* b)
{
    const fixit* x = *static_cast<const fixit* const*>(a);
    const fixit* y = *static_cast<const fixit* const*>(b);
    return int(x->start - y->start);
}

int compare_spans(const void* a, const void* b)
{
    const line_span* x = static_cast<const line_span*>(a);
    const line_span* y = static_cast<const line_span*>(b);
    if (x->first_line != y->first_line)
        return x->first_line < y->first_line ? -1 : 1;
    if (x->last_line != y->last_line)
        return x->last_line < y->last_line ? -1 : 1;
    return 0;
}

}  // namespace

// Keeps a fix-it only if both its start and its next location are in the primary file. The stable
// sort leaves fix-its with the same start in the order they were given.
void excerpt_layout::keep_fixits(annotated_location* where)
{
    for (unsigned i = 0; i < where->fixit_count(); i++) {
        const fixit* hint = where->fixit_at(i);
        if (location_expand_spelling(hint->start, ASPECT_START).file != primary_point_.file)
            continue;
        if (location_expand_spelling(hint->next, ASPECT_START).file != primary_point_.file)
            continue;
        fixits_.push(hint);
    }
    fixits_.stable_sort(compare_fixit_starts);
}

void excerpt_layout::calculate_line_spans()
{
    heap_vector<line_span> candidates;
    candidates.reserve(ranges_.length() + fixits_.length() + 1);
    // The primary line is always a candidate, so candidates[0] exists even without ranges or
    // fix-its, and line_spans_ never ends up empty.
    candidates.push({primary_point_.line, primary_point_.line});
    for (const excerpt_range& range : ranges_)
        candidates.push({range.start.line, range.finish.line});
    for (const fixit* hint : fixits_) {
        int first = location_expand_spelling(hint->start, ASPECT_START).line;
        if (hint->ends_with_newline() && first > 1)
            first--;
        const int last = location_expand_spelling(hint->next, ASPECT_START).line;
        candidates.push({first, last});
    }
    candidates.stable_sort(compare_spans);

    // With line numbers a gap row would take as much room as a single skipped line, so that line
    // is shown instead. Spans 3-5 and 7-7 merge to 3-7 with line numbers (7 <= 5 + 2) but stay
    // apart without (7 > 5 + 1). The wide type keeps the sum from overflowing near INT_MAX.
    const long long merge_distance = show_line_numbers_ ? 2 : 1;
    line_span current = candidates[0];
    for (uint32_t i = 1; i < candidates.length(); i++) {
        const line_span& next = candidates[i];
        if (next.first_line <= (long long)current.last_line + merge_distance) {
            // The next span may lie inside the current one: 3-9 followed by 4-5 must stay 3-9.
            current.last_line = std::max(current.last_line, next.last_line);
            continue;
        }
        line_spans_.push(current);
        current = next;
    }
    line_spans_.push(current);
    candidates.release();

    // Later code relies on the spans being ordered, disjoint and separated by at least one line.
    for (uint32_t i = 0; i < line_spans_.length(); i++) {
        const line_span& span = line_spans_[i];
        TOV_INTERNAL_CHECK(span.first_line <= span.last_line);
        if (i == 0)
            continue;
        const line_span& previous = line_spans_[i - 1];
        TOV_INTERNAL_CHECK(previous.first_line <= span.first_line);
        TOV_INTERNAL_CHECK((long long)previous.last_line + 1 < span.first_line);
    }
}

void excerpt_layout::calculate_linenum_width()
{
    const int last_line = line_spans_[line_spans_.length() - 1].last_line;
    linenum_width_ = num_digits(std::max(last_line, 0));
    if (line_spans_.length() > 1)
        linenum_width_ = std::max(linenum_width_, 3);
    linenum_width_ = std::max(linenum_width_, engine_->min_margin_width - 1);
}

// Gives the display column where the primary line ends, not counting trailing whitespace. When the
// line cannot be read it returns false and leaves eol untouched.
bool excerpt_layout::primary_line_end(int* eol) const
{
    text_span line;
    if (!read_row(primary_point_.line, &line))
        return false;
    const int cut = get_line_bytes_without_trailing_whitespace(line.data(), int(line.length()));
    *eol = display_column_of_byte(line.data(), size_t(cut), cut, policy_);
    return true;
}

// Chooses how many display columns to cut from the left so that the caret of a long line stays
// within the maximum width. Every early return leaves the offset at 0, which prints the line from
// its start.
void excerpt_layout::calculate_left_offset()
{
    const long long max_width = engine_->max_source_width;
    int eol;
    if (max_width == 0 || !primary_line_end(&eol))
        return;
    const long long caret = primary_display_column_;
    if (eol < caret || caret == 0)
        return;

    // The columns printed before the source text: the number and " | ", or a single space.
    const long long left_margin = show_line_numbers_ ? linenum_width_ + 3 : 1;
    if (eol + left_margin <= max_width)
        return;
    // Up to 10 columns of source are kept visible to the right of the caret, fewer if the line
    // ends sooner.
    const long long right_margin = std::min(eol - caret, 10LL);
    if (right_margin + left_margin >= max_width)
        return;
    if (caret + left_margin <= max_width - right_margin)
        return;
    // With width 80, left margin 6, line end 200 and caret 100, the right margin is 10 and the
    // offset is 106 - 70 = 36. The caret then lands on terminal column 6 + 100 - 36 = 70.
    left_offset_ = int(caret + left_margin - (max_width - right_margin));
    // A single remaining column is not worth scrolling for: width 7, margin 6 and a caret on the
    // last column, 20, give offset 19, which is dropped.
    if (eol - left_offset_ < 2)
        left_offset_ = 0;
}

// The maximum width, or when there is none (the engine keeps INT_MAX), the
// primary line and one column more.
int excerpt_layout::ruler_width() const
{
    const int max_width = engine_->max_source_width;
    if (max_width > 0 && max_width < INT_MAX)
        return max_width;
    // Stays 0 if the line cannot be read, and the caret column then decides the width.
    int eol = 0;
    primary_line_end(&eol);
    return diagnostic_caret_line_width(engine_, std::max(eol, primary_display_column_));
}

void excerpt_layout::print_ruler()
{
    // Counts in source columns, beginning after the left offset like the source rows, so the
    // digits stand over the columns they name.
    const long long max = (long long)left_offset_ + ruler_width();
    struct ruler_row {
        int divisor;
        bool only_at_tens;
    };
    // Column 120 shows 1, 2 and 0 from top to bottom. The upper two rows print digits only at
    // multiples of ten, and the hundreds row is left out when no column reaches 100.
    const ruler_row rows[] = {{100, true}, {10, true}, {1, false}};
    for (const ruler_row& row : rows) {
        if (row.divisor == 100 && max <= 99)
            continue;
        start_annotation_line(' ');
        pp_put_char(printer_, ' ');
        for (long long column = left_offset_ + 1; column <= max; column++) {
            if (row.only_at_tens && column % 10 != 0)
                pp_put_char(printer_, ' ');
            else
                pp_put_char(printer_, int('0' + (column / row.divisor) % 10));
        }
        pp_put_newline(printer_);
    }
}

// Returns false for a row below 1, a location without a file or a line the cache cannot supply;
// text is set only on success.
bool excerpt_layout::read_row(int row, text_span* text) const
{
    if (row <= 0 || !primary_point_.file)
        return false;
    source_file_cache_slot* slot = diagnostic_source_cache(engine_)->slot_of(primary_point_.file);
    const char* data;
    size_t length;
    if (!slot || !slot->read_line_num(size_t(row), &data, &length))
        return false;
    *text = text_span(data, length);
    return true;
}

// Picks the location to name in a span's heading: the primary point if the span contains it, else
// the first range starting there, else the first fix-it. Spans are built from exactly these three
// sources, so one of them must match.
expanded_location excerpt_layout::span_heading_location(const line_span& span) const
{
    if (span.contains(primary_point_.line))
        return primary_point_;
    for (const excerpt_range& range : ranges_) {
        if (!span.contains(range.start.line))
            continue;
        expanded_location heading = primary_point_;
        heading.line = range.start.line;
        heading.column = range.start.byte_column;
        return heading;
    }
    for (const fixit* hint : fixits_) {
        const expanded_location start = location_expand_spelling(hint->start, ASPECT_START);
        if (span.contains(start.line))
            return start;
    }
    TOV_UNREACHABLE();
}
