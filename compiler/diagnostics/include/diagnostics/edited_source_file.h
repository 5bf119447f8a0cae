// In-memory copies of the source lines that fix-it hints edit, and the
// unified diff of one edited file.
#pragma once

#include <climits>

#include "containers/heap_vector.h"
#include "diagnostics/splay_map.h"

class pp_context;

// One edit of a line: where it started (in the line as it was then) and how
// much it moved the bytes after it.
struct line_edit_event {
    int start;
    int delta;
};

// A whole line inserted before an edited line; text is owned, without newline.
struct added_source_line {
    char* text;
    int length;
};

class edited_source_line {
public:
    // Longer lines are not edited, so no length or allocation overflows an int.
    static constexpr int LONGEST_LINE = INT_MAX / 2 - 1;

    // A copy of the length bytes of the source line.
    edited_source_line(int line, const char* source, int length);
    ~edited_source_line();
    edited_source_line(const edited_source_line&) = delete;
    edited_source_line& operator=(const edited_source_line&) = delete;

    // Replaces columns [start, next) of the unedited line by text; a text of
    // more than one byte ending in a newline is inserted as a line before this
    // one. Refused when a column lies in text an earlier edit removed.
    bool apply_fixit(int start_column, int next_column, const char* text, int length);
    // Where a column of the unedited line lies after the edits.
    int column_after_edits(int column) const;
    int lines_after_edits() const { return 1 + int(added_lines.length()); }
    // A line with added lines only is a placeholder for them.
    bool actually_edited() const { return !edits.is_empty(); }

    int line;
    char* content;
    int length;
    int allocated;
    heap_vector<line_edit_event> edits;
    heap_vector<added_source_line> added_lines;

private:
    bool map_column(int column, long long* mapped) const;
    void reserve_length(int wanted);
    void ensure_terminated();
};

class edited_source_file {
public:
    explicit edited_source_file(const char* file_name);
    edited_source_file(const edited_source_file&) = delete;
    edited_source_file& operator=(const edited_source_file&) = delete;

    const char* file_name() const { return file_name_; }
    int get_num_lines(bool* missing_trailing_newline);
    bool apply_fixit(int line, int start_column, int next_column, const char* text, int length);
    // The record of an edited line, or null.
    edited_source_line* get_line(int line) { return lines_.lookup(line); }
    // The record of line, created from the source when missing; null when the
    // source line cannot be read.
    edited_source_line* find_or_add_line(int line);
    bool write_content(pp_context* printer);
    void write_file_diff(pp_context* printer, bool show_file_names);
    // Returns the change in line count.
    int write_hunk(pp_context* printer, int old_start, int old_end, int new_start);
    void print_run_of_changed_lines(pp_context* printer, int first_line, int last_line);

private:
    const char* file_name_;
    splay_map<int, edited_source_line> lines_;
    int line_count_ = -1;
};
