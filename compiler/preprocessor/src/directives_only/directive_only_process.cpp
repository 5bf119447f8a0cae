#include "buffers/buffers.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"
#include "directives_only/dironly_scan.h"
#include "directives_only/quote_meaning.h"
#include "directives_only/raw_text.h"
#include "directives_only/routines_used.h"
#include "lines/source_lines.h"

namespace {

dironly_scan start_pass(cpp_engine* engine, void* client_data, cpp_dironly_callback callback)
{
    source_buffer* buffer = cpp_internals(engine)->buffer;
    buffer->cur_note = buffer->notes_used = 0;
    buffer->cur = buffer->line_base = buffer->next_line;
    buffer->flags &= ~SB_NEED_LINE;
    // The scan relies on a newline at the end of the text.
    if (!is_newline_char(*buffer->rlimit))
        internal_check_failed(__FILE__, __LINE__, __func__);
    const unsigned char* base = buffer->cur < buffer->rlimit ? buffer->cur : buffer->rlimit;
    return {engine, client_data, callback, buffer, buffer->rlimit, base, base, base, false, 0, true};
}

// Runs the directive whose "#" is at hash; false when the directive code
// gave the line back as text.
bool run_directive(dironly_scan& scan, const unsigned char* hash)
{
    cpp_engine* engine = scan.engine;
    if (!engine->skipping)
        pass_text_on(scan, hash);
    source_buffer* buffer = scan.buffer;
    buffer->next_line = hash + 1;
    buffer->flags |= SB_NEED_LINE;
    _cpp_normalize_line(engine);
    // Columns of the directive line count from its real start.
    buffer->line_base -= buffer->cur - scan.line_start;
    // Blanks or a comment before the "#" indent the directive.
    if (_cpp_run_directive_line(engine, hash != scan.line_start) == 0) {
        // The line is text after all; nothing lexed from it is kept.
        cpp_internals(engine)->lookahead_count = 0;
        scan.base = hash;
        return false;
    }
    line_map_set* maps = engine->line_maps;
    if (maps != nullptr)
        maps->highest_location = maps->highest_line;
    if (!engine->skipping && buffer_has_more_text(engine))
        scan.callback(engine, DIRONLY_LOCATION, scan.client_data, maps != nullptr ? maps->highest_line : 0);
    return true;
}

void end_buffer(dironly_scan& scan)
{
    if (!scan.engine->skipping && scan.base < scan.limit) {
        if (is_newline_char(scan.limit[-1])) {
            pass_text_on(scan, scan.limit);
        } else {
            // The text ends without a newline: the one at the limit goes too.
            count_newline(scan, scan.limit + 1);
            pass_text_on(scan, scan.limit + 1);
        }
    }
    pop_source_buffer(scan.engine);
}

void ordinary_char(dironly_scan& scan)
{
    scan.at_line_start = false;
    cpp_internals(scan.engine)->guard_valid = 0;
}

// A quote at p: the position to go on from.
const unsigned char* quote_at(dironly_scan& scan, const unsigned char* p)
{
    const cpp_option_set& options = scan.engine->options;
    quote_meaning meaning = quote_meaning::literal;
    if (*p == '"' ? options.raw_strings != 0
                  : options.digit_separators && is_identifier_char(scan.engine, *peek_next(p + 1, scan.limit)))
        meaning = classify_quote(scan.engine, p, scan.low_water, scan.low_water_after_literal);
    ordinary_char(scan);
    if (meaning == quote_meaning::digit_separator)
        return p + 1;
    const unsigned char* end = scan_literal(scan, p, meaning == quote_meaning::raw_literal);
    scan.low_water = end;
    scan.low_water_after_literal = true;
    return end;
}

// Scans the current buffer from its next line; true when a directive or a
// module line ran and a new pass must start on the then current buffer.
bool scan_buffer(dironly_scan& scan)
{
    cpp_engine* engine = scan.engine;
    const unsigned char* p = scan.base;
    while (p < scan.limit) {
        const unsigned char* here = p;
        const unsigned char c = *p++;
        if (is_raw_blank(c)) {
            // Blanks change nothing.
        } else if (is_newline_char(c)) {
            if (c == '\r' && p < scan.limit && *p == '\n')
                ++p;
            count_newline(scan, p);
            scan.at_line_start = true;
        } else if (const unsigned char* spliced = skip_escaped_newline(here, scan.limit); spliced != here) {
            p = spliced;
            count_newline(scan, p);
        } else if (c == '#' && scan.at_line_start) {
            if (run_directive(scan, here))
                return true;
            ordinary_char(scan);
        } else if (const unsigned char* second = peek_next(p, scan.limit);
                   c == '/' && second < scan.limit && (*second == '*' || *second == '/')) {
            // Backslash-newlines between the "/" and the second character.
            while (p != second) {
                p = skip_escaped_newline(p, scan.limit);
                count_newline(scan, p);
            }
            p = scan_comment(scan, here, second + 1, *second == '*');
            scan.low_water = p;
            scan.low_water_after_literal = false;
        } else if (c == '\'' || c == '"') {
            p = quote_at(scan, here);
        } else if ((c == '_' || c == 'e' || c == 'i' || c == 'm') && scan.at_line_start &&
                   engine->options.module_directives && !engine->skipping && try_module_line(scan, p)) {
            return true;
        } else {
            ordinary_char(scan);
        }
    }
    return false;
}

}  // namespace

bool buffer_has_more_text(cpp_engine* engine)
{
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    return buffer != nullptr && buffer->next_line < buffer->rlimit;
}

void count_newline(dironly_scan& scan, const unsigned char* after)
{
    ++scan.lines;
    cpp_start_next_source_line(scan.engine, 0);
    scan.line_start = after;
}

void pass_text_on(dironly_scan& scan, const unsigned char* end)
{
    if (end > scan.base)
        scan.callback(scan.engine, DIRONLY_PRINT, scan.client_data, scan.lines, scan.base,
                      static_cast<std::size_t>(end - scan.base));
    scan.base = end;
    scan.lines = 0;
}

void cpp_directive_only_process(cpp_engine* engine, void* client_data, cpp_dironly_callback callback)
{
    while (cpp_internals(engine)->buffer != nullptr) {
        dironly_scan scan = start_pass(engine, client_data, callback);
        if (!scan_buffer(scan))
            end_buffer(scan);
    }
}
