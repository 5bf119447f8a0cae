// Quoting of the source lines a diagnostic points at: the lines, carets and
// underlines, range labels and fix-it hints, printed after the message.
#pragma once

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

struct diagnostic_engine;
class annotated_location;
class range_labeler;

// How characters that are not printable are shown when an annotated
// location asks for escaping (the engine's escape_format).
enum escape_format : int {
    ESCAPE_AS_UNICODE = 0,
    ESCAPE_AS_BYTES = 1
};

enum column_measure : int {
    MEASURE_BYTES = 0,
    MEASURE_DISPLAY = 1
};

// Prints the excerpt of where's lines, or nothing.
void diagnostic_quote_source(diagnostic_engine* engine, annotated_location* where, diagnostic_kind kind);

// Adds loc to where as a secondary range shown without caret, when an
// excerpt of where could show it (within the current line spans when
// restrict_to_current_spans is set). Returns whether it was added.
bool add_nearby_range(annotated_location* where, location_t loc, bool restrict_to_current_spans,
                      const range_labeler* labeler);

// Whether two locations may be shown as one range: same file, and through
// the same macro expansion only when from the same part of it.
bool locations_compatible(location_t a, location_t b);

// The length of line without its trailing spaces, tabs and carriage returns.
int get_line_bytes_without_trailing_whitespace(const char* line, int length);
