// The source text spanned by two locations.

#include <cstring>
#include <string>

#include "diagnostics/location_expansion.h"
#include "diagnostics/source_file_cache.h"
#include "support/alloc_or_exit.h"

namespace {

// A later line's leading blanks and tabs become one space.
void append_continuation(std::string& text, text_span line, size_t length)
{
    // A continuation line without leading blanks is joined directly, as no separator is added for
    // the line break itself.
    size_t i = 0;
    while (i < length && (line.data()[i] == ' ' || line.data()[i] == '\t'))
        i++;
    if (i > 0)
        text += ' ';
    text.append(line.data() + i, length - i);
}

}  // namespace

// Both ends are inclusive, and columns count bytes from 1. Null is returned when the files differ,
// the ends are reversed, a column is missing or a line is too short. For "f(a," followed by an
// indented "b)" the result is "f(a, b)".
char* source_text_between(location_t from, location_t to)
{
    const expanded_location start = expand_location_1(from, false, ASPECT_START);
    const expanded_location finish = expand_location_1(to, false, ASPECT_FINISH);
    if (!start.file || !finish.file || std::strcmp(start.file, finish.file) != 0)
        return nullptr;
    if (start.line > finish.line)
        return nullptr;
    if (start.line == finish.line && start.column > finish.column)
        return nullptr;
    if (start.column <= 0 || finish.column <= 0)
        return nullptr;

    const size_t first_column = size_t(start.column);
    const size_t last_column = size_t(finish.column);
    if (start.line == finish.line) {
        const text_span line = source_cache_get_line(start.file, start.line);
        if (line.empty() || line.length() < last_column)
            return nullptr;
        // Columns 3 to 5 of "abcdef" become offset 2 and length 3, giving "cde".
        return line.subspan(first_column - 1, last_column - first_column + 1).copy();
    }

    std::string text;
    for (int number = start.line; number <= finish.line; number++) {
        const text_span line = source_cache_get_line(start.file, number);
        const bool first = number == start.line;
        const bool last = number == finish.line;
        if (first) {
            // A start one past the end of its line contributes nothing.
            if (line.length() < first_column - 1)
                return nullptr;
            // An empty line may have no data pointer, so an empty string stands in for it.
            text.append(line.data() ? line.data() + first_column - 1 : "", line.length() - (first_column - 1));
            continue;
        }
        if (last) {
            if (line.length() < last_column)
                return nullptr;
            // The last line is cut after its final column, which is a length counted from the
            // line's start, blanks included.
            append_continuation(text, line, last_column);
            continue;
        }
        if (!line.empty())
            append_continuation(text, line, line.length());
    }
    // The result is a separate allocation, independent of the cache's buffers.
    return strdup_or_exit(text.c_str());
}
