// The layout of one source excerpt: the ranges, fix-its and line spans of an
// annotated location and the printing of its rows. Lives for one call.
#pragma once

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/display_width.h"
#include "containers/heap_vector.h"
#include "diagnostics/source_quoting.h"
#include "diagnostics/text_span.h"

struct diagnostic_engine;
class pp_context;

typedef void (*excerpt_print_function)(pp_context* printer, const decoded_character& c);

// The column policy of one excerpt and how it prints one character.
struct excerpt_char_policy : column_policy {
    excerpt_print_function print;
};

excerpt_char_policy make_policy(const diagnostic_engine* engine, const annotated_location* where);

struct excerpt_point {
    int line;
    int byte_column;
    int display_column;

    int column(column_measure measure) const { return measure == MEASURE_BYTES ? byte_column : display_column; }
};

struct excerpt_range {
    excerpt_point start;
    excerpt_point finish;
    range_marking marking;
    excerpt_point caret;
    unsigned source_index;
    const range_labeler* labeler;

    bool contains_point(int row, int column, column_measure measure) const;
    bool intersects_line(int row) const;
};

struct line_span {
    int first_line;
    int last_line;

    bool contains(int line) const { return first_line <= line && line <= last_line; }
};

// The first and last non-blank display columns of a printed source row.
struct line_bounds {
    int first_non_blank;
    int last_non_blank;
};

// What excerpt_state_at_point finds.
struct excerpt_point_state {
    bool in_range;
    int range_index;
    bool draw_caret;
};

constexpr int COLOR_STATE_NORMAL = -1;
constexpr int COLOR_STATE_FIXIT_INSERT = -2;
constexpr int COLOR_STATE_FIXIT_DELETE = -3;

class excerpt_colorizer {
public:
    excerpt_colorizer(diagnostic_engine* engine, diagnostic_kind kind);
    void set_range(int range_index);
    void set_normal() { begin_state(COLOR_STATE_NORMAL); }
    void set_fixit_insert() { begin_state(COLOR_STATE_FIXIT_INSERT); }
    void set_fixit_delete() { begin_state(COLOR_STATE_FIXIT_DELETE); }
    void finish();

private:
    void begin_state(int state);

    diagnostic_engine* engine_;
    diagnostic_kind kind_;
    int state_;
    const char* range1_;
    const char* range2_;
    const char* fixit_insert_;
    const char* fixit_delete_;
    const char* stop_;
};

class excerpt_layout;

// Whether (row, column) lies in one of the layout's ranges, which one, and
// whether its caret is drawn there.
excerpt_point_state excerpt_state_at_point(const excerpt_layout& layout, int row, int column, int first_non_blank,
                                           int last_non_blank, column_measure measure);

class excerpt_layout {
public:
    excerpt_layout(diagnostic_engine* engine, annotated_location* where, diagnostic_kind kind);
    ~excerpt_layout();
    excerpt_layout(const excerpt_layout&) = delete;
    excerpt_layout& operator=(const excerpt_layout&) = delete;

    bool maybe_add_location_range(const location_range& range, unsigned index, bool restrict_to_current_spans);
    // The column numbers over the excerpt, before its first row.
    void print_ruler();
    // Prints every span: headings or gap rows, then the lines.
    void print_spans();

    const heap_vector<excerpt_range>& ranges() const { return ranges_; }

private:
    void keep_fixits(annotated_location* where);
    void calculate_line_spans();
    void calculate_linenum_width();
    void calculate_left_offset();
    bool primary_line_end(int* eol) const;
    int ruler_width() const;
    expanded_location span_heading_location(const line_span& span) const;

    bool read_row(int row, text_span* text) const;
    bool print_line(int row);  // false when the row cannot be read
    void start_annotation_line(char margin_char);
    line_bounds print_source_row(int row, text_span text);
    bool should_print_annotation_row(int row) const;
    void print_annotation_row(int row, line_bounds bounds);
    void print_any_labels(int row);
    void print_gap_row();
    void move_to_column(int* column, int target, bool add_margin);
    void print_leading_fixits(int row);
    void print_trailing_fixits(int row, text_span text);
    bool annotation_underlines(int row, int first_column, int last_column) const;
    int display_column_of(expanded_location expanded, bool first_column) const;

    diagnostic_engine* engine_;
    pp_context* printer_;
    excerpt_char_policy policy_;
    location_t primary_location_;
    expanded_location primary_point_;
    int primary_display_column_;
    excerpt_colorizer colorizer_;
    bool colorize_source_;
    bool show_labels_;
    bool show_line_numbers_;
    bool is_path_;
    heap_vector<excerpt_range> ranges_;
    heap_vector<const fixit*> fixits_;
    heap_vector<line_span> line_spans_;
    int linenum_width_;
    int left_offset_;
};
