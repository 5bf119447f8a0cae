/*
 * Skips block and line comments and, when they are to be kept, turns them into comment tokens.
 * Skipping moves the buffer's cursor, handles line notes and checks extended characters on the
 * way. A block comment also records the gaps that line cleaning leaves between its lines, and
 * saving uses them to copy only the cleaned text. That record is reset by the next block comment,
 * so a comment must be saved before another is skipped. Each saved comment is also copied into a
 * table that callers can fetch.
 */
#include "lexer/lexer_internal.h"

#include "lines/source_lines.h"
#include "preprocessor/pool_storage.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "support/alloc_or_exit.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The bytes a block comment's scan stops at: a possible end, a line end and
// the start of a multibyte character.
constexpr std::array<bool, 256> comment_stops = [] {
    std::array<bool, 256> stops{};
    stops['/'] = stops['\n'] = true;
    for (unsigned c = 0x80; c < 256; ++c)
        stops[c] = true;
    return stops;
}();

bool checks_extended_chars(const cpp_engine* engine)
{
    return bidi_checks_active(engine) || engine->options.warn_bad_utf8;
}

// The table keeps its own NUL-terminated copy, separate from the token's text. Room grows by
// doubling: 256 entries, then 512, then 1024.
void store_comment(cpp_engine* engine, const pp_token* token)
{
    cpp_comment_table& table = cpp_internals(engine)->comments;
    if (table.count == table.allocated) {
        table.allocated = table.allocated ? table.allocated * 2 : 256;
        table.entries = static_cast<saved_comment*>(
            realloc_or_exit(table.entries, static_cast<std::size_t>(table.allocated) * sizeof(saved_comment)));
    }
    const std::size_t length = token->value.literal.length;
    unsigned char* copy = static_cast<unsigned char*>(malloc_or_exit(length + 1));
    std::memcpy(copy, token->value.literal.text, length);
    copy[length] = '\0';
    table.entries[table.count++] = {copy, token->location};
}

// Each gap takes two slots, its start at 2 * i and its end at 2 * i + 1, so room for 16 gaps means
// 32 pointers.
void note_comment_gap(cpp_engine* engine, const unsigned char* start, const unsigned char* end)
{
    auto& gaps = cpp_internals(engine)->comment_gaps;
    if (gaps.count == gaps.allocated) {
        gaps.allocated = gaps.allocated ? gaps.allocated * 2 : 16;
        gaps.bounds = static_cast<const unsigned char**>(
            realloc_or_exit(gaps.bounds, 2 * static_cast<std::size_t>(gaps.allocated) * sizeof(*gaps.bounds)));
    }
    gaps.bounds[2 * gaps.count] = start;
    gaps.bounds[2 * gaps.count + 1] = end;
    ++gaps.count;
}

}  // namespace

// Expects the cursor on the '*' that opens the comment. Returns true when the buffer ends first,
// leaving the cursor on the last newline; otherwise the cursor ends just past the closing slash.
bool skip_c_comment(cpp_engine* engine)
{
    source_buffer* buffer = current_buffer(engine);
    const bool bidi = bidi_checks_active(engine);
    cpp_internals(engine)->comment_gaps.count = 0;
    const unsigned char* cur = buffer->cur + 1;
    if (*cur == '/')
        ++cur;
    for (;;) {
        while (!comment_stops[*cur])
            ++cur;
        const unsigned char c = *cur++;
        if (c == '/') {
            // cur is already past the slash, so cur[-2] is the character before it.
            if (cur[-2] == '*') {
                if (bidi)
                    bidi_close_context(engine, cur);
                break;
            }
            if (engine->options.warn_nested_comment && cur[0] == '*' && cur[1] != '/') {
                buffer->cur = cur;
                cpp_report_warning_with_line(engine, CPP_WARN_COMMENTS, engine->line_maps->highest_line,
                                             column_before_cur(buffer), "\"/*\" within comment");
            }
        } else if (c == '\n') {
            // The cursor goes back onto the newline so that the line notes up to the end of this
            // line are handled before the next line is cleaned.
            buffer->cur = cur - 1;
            if (bidi)
                bidi_close_context(engine, cur);
            _cpp_process_line_notes(engine, 1);
            if (buffer->next_line >= buffer->rlimit)
                return true;
            _cpp_normalize_line(engine);
            cpp_start_next_source_line(engine, static_cast<unsigned>(buffer->next_line - buffer->line_base));
            // Cleaning can start the next line further on than where this one ended. The bytes in
            // between are no part of the comment's text.
            if (buffer->cur != cur)
                note_comment_gap(engine, cur, buffer->cur);
            cur = buffer->cur;
        } else if (c >= 0x80 && checks_extended_chars(engine)) {
            cur = check_extended_char(engine, cur - 1);
        }
    }
    buffer->cur = cur;
    _cpp_process_line_notes(engine, 1);
    return false;
}

// Needs the gaps in ascending order and from at or before the first one. With a range of 0 to 30
// and a gap from 10 to 14, it copies 0 to 9 and 14 to 29, 26 bytes in all.
std::size_t copy_cleaned_comment(const cpp_engine* engine, unsigned char* out, const unsigned char* from,
                                 const unsigned char* to)
{
    const auto& gaps = cpp_internals(engine)->comment_gaps;
    unsigned char* const start = out;
    for (std::uint32_t i = 0; i < gaps.count && from < to; ++i) {
        // A gap that begins past the range is cut to its end, so nothing beyond to is copied.
        const unsigned char* gap = std::min(gaps.bounds[2 * i], to);
        out = std::copy(from, gap, out);
        from = std::max(from, gaps.bounds[2 * i + 1]);
    }
    if (from < to)
        out = std::copy(from, to, out);
    return static_cast<std::size_t>(out - start);
}

// Leaves the cursor on the newline. The result is true when the highest line moved meanwhile,
// which means the comment covered more than one line.
bool skip_line_comment(cpp_engine* engine)
{
    source_buffer* buffer = current_buffer(engine);
    const location_t first_line = engine->line_maps ? engine->line_maps->highest_line : 0;
    if (!checks_extended_chars(engine)) {
        while (*buffer->cur != '\n')
            ++buffer->cur;
    } else {
        while (*buffer->cur != '\n') {
            if (*buffer->cur >= 0x80)
                buffer->cur = check_extended_char(engine, buffer->cur);
            else
                ++buffer->cur;
        }
        if (bidi_checks_active(engine))
            bidi_close_context(engine, buffer->cur);
    }
    _cpp_process_line_notes(engine, 1);
    return engine->line_maps && first_line != engine->line_maps->highest_line;
}

// from points just past the comment's first slash, which is written back as text[0]; type is the
// character after that slash.
void save_comment(cpp_engine* engine, pp_token* token, const unsigned char* from, unsigned char type)
{
    const source_buffer* buffer = current_buffer(engine);
    // Inside a directive or macro arguments a line comment is rewritten as a block comment,
    // because there it could swallow the text that follows it on the same line.
    const bool as_block = (engine->in_directive || lexer_state(engine).collecting_args) && type == '/';
    const unsigned char* to = buffer->cur;
    if (to[-1] == '\n' || to[-1] == '\r')
        --to;
    // A block comment may go on over several logical lines; its raw range
    // holds what cleaning left between them.
    const std::size_t raw_length = static_cast<std::size_t>(to - from) + 1;
    unsigned char* text = cpp_unaligned_alloc(engine, (as_block ? raw_length + 2 : raw_length) + 1);
    text[0] = '/';
    unsigned char* const body = text + 1;
    const std::size_t copied = type == '*' ? copy_cleaned_comment(engine, body, from, to)
                                           : static_cast<std::size_t>(std::copy(from, to, body) - body);
    const std::size_t length = copied + 1;
    const std::size_t stored = as_block ? length + 2 : length;
    if (as_block) {
        text[1] = '*';
        text[stored - 2] = '*';
        text[stored - 1] = '/';
        for (std::size_t i = 2; i < stored - 2; ++i)
            if (text[i] == '/' && (text[i - 1] == '*' || text[i + 1] == '*'))
                text[i] = '|';
    }
    text[stored] = '\0';
    token->kind = CPP_COMMENT;
    token->value.literal.length = static_cast<std::uint32_t>(stored);
    token->value.literal.text = text;
    store_comment(engine, token);
}

cpp_comment_table* cpp_get_comments(cpp_engine* engine) { return &cpp_internals(engine)->comments; }
