// Display columns of source lines: how many terminal columns each character
// of a UTF-8 line covers, with tabs expanded to tab stops and bytes that are
// not valid UTF-8 given a fixed width.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int (*display_width_function)(uint32_t code_point);

struct column_policy {
    int tab_stop;  // > 0
    int undecodable_width;
    display_width_function width;  // must be set
};

// One character consumed by the walk.
struct decoded_character {
    const unsigned char* first;
    const unsigned char* next;
    bool valid;
    uint32_t code_point;  // meaningful when valid
};

class cpp_display_width_computation {
public:
    cpp_display_width_computation(const unsigned char* text, size_t length, const column_policy& policy);

    // Consumes one character (a tab, a UTF-8 character or one undecodable
    // byte) and returns its width.
    int step(decoded_character* out = nullptr);
    // Steps until n more display columns are covered or the text ends; returns
    // the columns covered (more than n when a wide character overshoots).
    int advance(int n);

    bool done() const { return left_ == 0; }
    size_t bytes_processed() const { return size_t(next_ - start_); }
    int display_columns() const { return columns_; }

private:
    const unsigned char* start_;
    const unsigned char* next_;
    size_t left_;
    const column_policy* policy_;
    int columns_;
};

// The display column reached after the first byte_column bytes; bytes past
// the line count one column each.
int display_column_of_byte(const char* text, size_t length, int byte_column, const column_policy& policy);
// The byte column that reaches display column display_column.
int byte_column_of_display(const char* text, size_t length, int display_column, const column_policy& policy);

// The terminal width of a code point: 0, 1 or 2 (Unicode 15.0).
int unicode_display_width(uint32_t code_point);
