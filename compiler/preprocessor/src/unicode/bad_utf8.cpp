/*
 * Warns about the malformed UTF-8 at the buffer's cursor, showing its bytes in hex, and returns
 * the position after them without moving the cursor itself.
 */
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"

namespace {

bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

constexpr const char* invalid_utf8_messages[] = {
    "invalid UTF-8 character <%x>",
    "invalid UTF-8 character <%x><%x>",
    "invalid UTF-8 character <%x><%x><%x>",
    "invalid UTF-8 character <%x><%x><%x><%x>",
};

}  // namespace

const unsigned char* cpp_warn_bad_utf8(cpp_engine* engine)
{
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    const unsigned char* cur = buffer->cur;
    std::size_t count = 1;
    // A lead byte takes up to three continuation bytes with it; any other byte is reported alone.
    // E2 82 41 gives "<e2><82>", and reading goes on at 41.
    if (cur[0] >= 0xC0)
        while (count < 4 && is_continuation(cur[count]))
            ++count;

    // All four values are passed whatever the count, so the unused ones are zero and the shorter
    // formats ignore them.
    unsigned bytes[4] = {};
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = cur[i];
    const char* message = invalid_utf8_messages[count - 1];
    const location_t line = engine->line_maps->highest_line;
    // Columns count from 1: the first reported byte's own column.
    const unsigned column = static_cast<unsigned>(cur - buffer->line_base) + 1;
    if (engine->options.pedantic && engine->options.warn_bad_utf8 == 2)
        cpp_report_pedantic_with_line(engine, CPP_WARN_INVALID_UTF8, line, column, message, bytes[0], bytes[1],
                                      bytes[2], bytes[3]);
    else
        cpp_report_warning_with_line(engine, CPP_WARN_INVALID_UTF8, line, column, message, bytes[0], bytes[1], bytes[2],
                                     bytes[3]);
    return cur + count;
}
