// The line structure of the client's preprocessed output: line markers
// ("# LINE "FILE" FLAGS") when a file is entered, left or renamed, and new
// lines that keep every output line on its source line.
//
// A file change is noted and written with the line of the next text that
// follows it (or, when nothing follows, with the line the change starts
// at); a rename that comes before any text replaces it. Flags: 1 entering
// an included file, 2 returning to the includer, 3 a system header, 4 a
// system header needing C linkage. A gap of up to 8 source lines is kept as
// empty lines; a larger one, or a step back, gets a marker. Without markers
// (-P) such a place only starts a new line.
#pragma once

#include "diagnostics/line_map.h"

#include <cstddef>
#include <cstdio>

class output_lines {
public:
    output_lines(std::FILE* out, const line_map_set* maps, bool markers = true)
        : out_(out), maps_(maps), markers_(markers)
    {
    }

    // A file change reported by the engine; null: the end of the input.
    void file_changed(const line_map* map);
    // Text at the location follows; starts a new output line when the
    // location's line is not the current one. Returns the location's
    // column (0 when unknown).
    int move_to(location_t location);
    // Writes text as it is; it holds that many newlines. A pending file
    // change is written first.
    void write_text(const unsigned char* text, std::size_t length, unsigned newlines);
    // Text is being written on the current line; it holds that many
    // newlines (a raw string may).
    void text_written(unsigned newlines = 0)
    {
        line_has_text_ = true;
        line_ += newlines;
    }
    bool line_has_text() const { return line_has_text_; }
    // Ends the current output line, when anything was written on it.
    void end_line();
    // Everything was written: ends the line and writes any noted change.
    void finish();

private:
    struct file_marker {
        const char* file = nullptr;
        unsigned line = 0;
        unsigned nesting = 0;       // 0, or flag 1 or 2
        unsigned system_level = 0;  // 0, 1 (flag 3) or 2 (flags 3 and 4)
        bool pending = false;
    };

    void write_marker(const file_marker& marker);
    void write_pending_marker(unsigned line);

    std::FILE* out_;
    const line_map_set* maps_;
    bool markers_;
    file_marker marker_;
    const char* file_ = nullptr;
    unsigned system_level_ = 0;
    unsigned line_ = 0;
    bool line_has_text_ = false;
};
