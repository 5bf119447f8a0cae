/*
 * Finds where comments and literals end in raw text, so that the directives-only scan does not
 * take a "#" or a quote inside them for the real thing. scan_comment and scan_literal get a
 * pointer to the opening and return the place to go on from, which is the buffer's limit when the
 * end is missing. Newlines passed on the way go through count_newline, which keeps the line number
 * and line start in the shared scan state right. The starting place is therefore noted first, for
 * use in messages.
 */
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "directives_only/dironly_scan.h"
#include "directives_only/raw_text.h"
#include "lines/source_lines.h"

#include <cstring>

namespace {

// Exactly 16 characters before the "(" still pass; a seventeenth is an error.
constexpr unsigned MAX_RAW_DELIMITER = 16;

// Where a comment or literal began, for its message.
struct start_place {
    location_t line;
    unsigned column;
};

// Columns count from 1, so a quote at the line's start is in column 1. Without line maps the line
// is 0.
start_place place_of(const dironly_scan& scan, const unsigned char* p)
{
    const location_t line = scan.engine->line_maps != nullptr ? scan.engine->line_maps->highest_line : 0;
    return {line, static_cast<unsigned>(p - scan.line_start) + 1};
}

// The position after a newline at p (a "\r\n" pair is one), or p.
const unsigned char* after_newline(const unsigned char* p, const unsigned char* limit)
{
    if (p >= limit || !is_newline_char(*p))
        return p;
    // A "\r" that is the last character before limit counts as a newline alone, without a read
    // past the end.
    return *p == '\r' && p + 1 < limit && p[1] == '\n' ? p + 2 : p + 1;
}

// Counts the newlines in [p, end).
void count_newlines_in(dironly_scan& scan, const unsigned char* p, const unsigned char* end)
{
    while (p < end) {
        const unsigned char* after = after_newline(p, end);
        if (after != p) {
            count_newline(scan, after);
            p = after;
        } else {
            ++p;
        }
    }
}

bool is_bad_delimiter_char(unsigned char c)
{
    return c == ')' || c == ' ' || c == '\\' || c == '\t' || c == '\v' || c == '\f' || is_newline_char(c);
}

// The end of a raw string's body opened at body, or null when the buffer
// ends first.
const unsigned char* raw_body_end(const unsigned char* body, const unsigned char* delimiter, std::size_t length,
                                  const unsigned char* limit)
{
    // The length test keeps the whole closer before limit. In R"ab(x)ab" the length is 2, so more
    // than 3 characters must remain at the ")", and the result lies 4 past it, just after the
    // quote. Backslashes mean nothing here.
    for (const unsigned char* p = body; p < limit; ++p)
        if (*p == ')' && static_cast<std::size_t>(limit - p) > length + 1 &&
            std::memcmp(p + 1, delimiter, length) == 0 && p[1 + length] == '"')
            return p + length + 2;
    return nullptr;
}

// The delimiter of a raw string starting at p, up to its "(": its length,
// or -1 after an error.
long raw_delimiter_length(dironly_scan& scan, const unsigned char* p, const start_place& start)
{
    for (const unsigned char* d = p; d < scan.limit; ++d) {
        if (*d == '(')
            return d - p;
        if (static_cast<std::size_t>(d - p) == MAX_RAW_DELIMITER) {
            cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, start.line, start.column,
                                 "raw string delimiter longer than %d characters", MAX_RAW_DELIMITER);
            return -1;
        }
        if (is_bad_delimiter_char(*d)) {
            cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, start.line, start.column,
                                 "invalid character '%c' in raw string delimiter", *d);
            return -1;
        }
    }
    // Unlike -1, nothing has been reported yet; scan_literal does that. No newline was passed,
    // since one in the delimiter gives -1, so none needs counting.
    return -2;
}

const unsigned char* report_unterminated_literal(dironly_scan& scan, const start_place& start)
{
    cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, start.line, start.column, "unterminated literal");
    return scan.limit;
}

const unsigned char* scan_quoted(dironly_scan& scan, const unsigned char* p, unsigned char quote,
                                 const start_place& start)
{
    while (p < scan.limit) {
        const unsigned char c = *p++;
        if (c == quote)
            return p;
        // The character after a backslash is stepped over, so an escaped quote does not end the
        // literal. An escaped newline is counted as well, with "\r\n" taken as one.
        if (c == '\\' && p < scan.limit) {
            const unsigned char* after = after_newline(p, scan.limit);
            if (after != p)
                count_newline(scan, after);
            p = after != p ? after : p + 1;
        } else if (is_newline_char(c)) {
            // c is already consumed, so the step back lets a "\r\n" pair be seen as one newline.
            const unsigned char* after = after_newline(p - 1, scan.limit);
            count_newline(scan, after);
            p = after;
        }
    }
    return report_unterminated_literal(scan, start);
}

}  // namespace

const unsigned char* scan_comment(dironly_scan& scan, const unsigned char* opening, const unsigned char* p, bool block)
{
    const start_place start = place_of(scan, opening);
    bool star = false;
    while (p < scan.limit) {
        // star is left alone here, so a "*" and "/" split by an escaped newline still close the
        // comment, while a plain newline between them does not. A line comment runs on to the next
        // line this way.
        const unsigned char* spliced = skip_escaped_newline(p, scan.limit);
        if (spliced != p) {
            count_newline(scan, spliced);
            p = spliced;
            continue;
        }
        const unsigned char c = *p;
        if (is_newline_char(c)) {
            // The newline is not consumed: scan_buffer must see it to count it and to mark a line
            // start.
            if (!block)
                return p;
            p = after_newline(p, scan.limit);
            count_newline(scan, p);
            star = false;
            continue;
        }
        ++p;
        if (block && c == '/' && star)
            return p;
        star = c == '*';
    }
    // A line comment may end with the buffer; a block comment may not.
    if (block)
        cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, start.line, start.column, "unterminated comment");
    return scan.limit;
}

const unsigned char* scan_literal(dironly_scan& scan, const unsigned char* quote, bool raw)
{
    const start_place start = place_of(scan, quote);
    const unsigned char* body = quote + 1;
    if (raw) {
        const long length = raw_delimiter_length(scan, body, start);
        if (length == -2)
            return report_unterminated_literal(scan, start);
        if (length >= 0) {
            const unsigned char* end =
                raw_body_end(body + length + 1, body, static_cast<std::size_t>(length), scan.limit);
            if (end == nullptr) {
                count_newlines_in(scan, body, scan.limit);
                return report_unterminated_literal(scan, start);
            }
            count_newlines_in(scan, body, end);
            return end;
        }
    }
    // Takes ordinary literals and also raw ones whose delimiter was refused, which are read again
    // from just after the quote, now with backslash escapes.
    return scan_quoted(scan, body, *quote, start);
}
