#include "lexer/lexer_internal.h"
#include "lexer/raw_text_accumulator.h"

#include "buffers/buffers.h"
#include "lines/source_lines.h"
#include "preprocessor/pool_storage.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/line_map.h"

#include <cstring>

namespace {

constexpr unsigned max_delimiter = 16;

bool allowed_in_delimiter(unsigned char c)
{
    if (c < '!' || c > '~')
        return false;
    return !std::strchr("$()\\`@", c);
}

// The next line for a raw string that goes on: like cpp_next_line, but it
// also serves a directive (which only gets here when its buffer has more
// lines, so no buffer is popped under it).
bool next_raw_string_line(cpp_engine* engine)
{
    cpp_engine_internals* internals = cpp_internals(engine);
    for (;;) {
        source_buffer* buffer = internals->buffer;
        if (!(buffer->flags & SB_NEED_LINE))
            return true;
        if (buffer->next_line < buffer->rlimit) {
            _cpp_normalize_line(engine);
            return true;
        }
        if (internals->state.collecting_args)
            return false;
        if (buffer->buf != buffer->rlimit && buffer->next_line > buffer->rlimit && !(buffer->flags & SB_FROM_STAGE3))
            buffer->next_line = buffer->rlimit;
        if (buffer->prev && !(buffer->flags & SB_RETURN_AT_EOF) && !engine->in_directive) {
            pop_source_buffer(engine);
        } else {
            cpp_start_next_source_line(engine, 0);
            return false;
        }
    }
}

struct raw_scan {
    cpp_engine* engine;
    pp_token* token;
    const unsigned char* base;  // start of the text not yet accumulated
    const unsigned char* pos;
    line_note* note;
    raw_text_accumulator text;
};

// Puts back what line cleaning removed or replaced at pos.
void undo_line_note(raw_scan& scan)
{
    cpp_engine* engine = scan.engine;
    line_note* note = scan.note;
    const auto restore_newline = [&](const line_note* backslash) {
        if (backslash->kind == ' ')
            scan.text.append(engine, reinterpret_cast<const unsigned char*>(" "), 1);
        scan.text.append(engine, reinterpret_cast<const unsigned char*>("\n"), 1);
    };
    const auto flush_source = [&]() {
        scan.text.append(engine, scan.base, static_cast<std::size_t>(scan.pos - scan.base));
        scan.base = scan.pos;
        scan.text.begin_reading(engine);
    };
    switch (note->kind) {
    case '\\':
    case ' ':
        flush_source();
        scan.text.append(engine, reinterpret_cast<const unsigned char*>("\\"), 1);
        restore_newline(note);
        break;
    case '\n':
        // The sentinel after a "??/" at a line end while trigraphs are off.
        note->kind = 0;
        break;
    default: {
        // A trigraph stays three characters in a raw string and is not
        // warned about.
        const unsigned char third = static_cast<unsigned char>(note->kind);
        note->kind = 0;
        if (engine->options.trigraphs) {
            flush_source();
            const unsigned char spelled[] = {'?', '?', third};
            scan.text.append(engine, spelled, sizeof spelled);
            if (third == '/' && note[1].pos == scan.pos && (note[1].kind == '\\' || note[1].kind == ' ')) {
                // The backslash it stood for joined the lines, so cleaning
                // left no replacement character to step over.
                ++note;
                restore_newline(note);
            } else {
                scan.base = ++scan.pos;
            }
        }
        break;
    }
    }
    scan.note = note + 1;
}

// The text of the literal: the accumulated pieces and the rest up to pos.
void finish_raw_token(raw_scan& scan, pp_token_kind kind)
{
    cpp_engine* engine = scan.engine;
    current_buffer(engine)->cur = scan.pos;
    const std::size_t rest = static_cast<std::size_t>(scan.pos - scan.base);
    if (!scan.text.total) {
        scan.text.release(engine);
        make_literal_token(engine, scan.token, kind, scan.base, rest);
        return;
    }
    unsigned char* dest = cpp_unaligned_alloc(engine, scan.text.total + rest + 1);
    pp_token* token = scan.token;
    token->kind = kind;
    token->value.literal.length = static_cast<std::uint32_t>(scan.text.total + rest);
    token->value.literal.text = dest;
    dest = scan.text.copy_to(dest);
    std::memcpy(dest, scan.base, rest);
    dest[rest] = '\0';
    scan.text.release(engine);
}

void report_delimiter_error(raw_scan& scan, unsigned delimiter_length, unsigned char c, bool from_accumulated)
{
    const source_buffer* buffer = current_buffer(scan.engine);
    const unsigned column = static_cast<unsigned>(scan.pos - buffer->line_base) + (from_accumulated ? 1 : 0);
    const location_t line = scan.token->location;
    if (c == '\n')
        cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, line, column, "invalid new-line in raw string delimiter");
    else if (delimiter_length == max_delimiter)
        cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, line, column,
                             "raw string delimiter longer than 16 characters");
    else
        cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, line, column,
                             "invalid character '%c' in raw string delimiter", static_cast<int>(c));
}

}  // namespace

void lex_raw_string(cpp_engine* engine, pp_token* token, const unsigned char* base, const unsigned char* body,
                    pp_token_kind kind)
{
    source_buffer* buffer = current_buffer(engine);
    const bool bidi = bidi_checks_active(engine);
    const bool extended_checks = bidi || engine->options.warn_bad_utf8;
    // A directive line that traditional mode copied is read in place of the
    // buffer's text: it is already clean, has no notes, and ends the line.
    const bool overlaid = cpp_internals(engine)->overlaid_buffer != nullptr;
    line_note overlay_end{buffer->rlimit + 1, '\n'};
    raw_scan scan{engine, token, base, body, overlaid ? &overlay_end : &buffer->notes[buffer->cur_note], {}};
    while (scan.note->pos < scan.pos)
        ++scan.note;

    // The delimiter and the closing quote; in_delimiter while it is read,
    // then match is the number of its characters matched after a ")".
    unsigned char delimiter[max_delimiter + 1];
    unsigned delimiter_length = 0;
    bool in_delimiter = true;
    int match = -1;

    for (;;) {
        if (!scan.text.reading() && scan.note->pos == scan.pos)
            undo_line_note(scan);
        const bool from_accumulated = scan.text.reading();
        const unsigned char c = from_accumulated ? scan.text.read_char() : *scan.pos++;

        if (in_delimiter) {
            if (c == '(') {
                in_delimiter = false;
                delimiter[delimiter_length++] = '"';
            } else if (delimiter_length < max_delimiter && allowed_in_delimiter(c)) {
                delimiter[delimiter_length++] = c;
            } else {
                report_delimiter_error(scan, delimiter_length, c, from_accumulated);
                kind = CPP_OTHER;
                in_delimiter = false;
                delimiter_length = 0;
            }
            if (c != '\n')
                continue;
        }

        if (match >= 0) {
            if (delimiter[match] != c) {
                match = -1;
            } else if (static_cast<unsigned>(match + 1) == delimiter_length) {
                break;
            } else {
                ++match;
                continue;
            }
        }

        if (!delimiter_length && c == '"') {
            finish_raw_token(scan, kind);
            return;
        }
        if (delimiter_length && c == ')') {
            match = 0;
        } else if (!from_accumulated && c == '\n') {
            --scan.pos;
            buffer = current_buffer(engine);
            buffer->cur = scan.pos;
            if ((engine->in_directive || cpp_internals(engine)->state.collecting_args) &&
                (overlaid || buffer->next_line >= buffer->rlimit)) {
                cpp_report_with_line(engine, CPP_LEVEL_ERROR, token->location, 0, "unterminated raw string");
                finish_raw_token(scan, CPP_OTHER);
                return;
            }
            scan.text.append(engine, scan.base, static_cast<std::size_t>(scan.pos - scan.base) + 1);
            _cpp_process_line_notes(engine, 0);
            if (buffer->next_line < buffer->rlimit)
                cpp_start_next_source_line(engine, 0);
            buffer->flags |= SB_NEED_LINE;
            if (!next_raw_string_line(engine)) {
                const location_t start = token->location;
                token->kind = CPP_EOF;
                token->location = engine->line_maps ? engine->line_maps->highest_line : 0;
                token->flags = TF_BOL;
                scan.text.release(engine);
                cpp_report_with_line(engine, CPP_LEVEL_ERROR, start, 0, "unterminated raw string");
                TOV_INTERNAL_CHECK(!engine->in_directive);
                buffer = current_buffer(engine);
                if (buffer->prev)
                    pop_source_buffer(engine);
                return;
            }
            buffer = current_buffer(engine);
            scan.pos = scan.base = buffer->cur;
            scan.note = &buffer->notes[buffer->cur_note];
        } else if (c >= 0x80 && !from_accumulated && extended_checks) {
            scan.pos = check_extended_char(engine, scan.pos - 1);
        }
    }

    if (bidi)
        bidi_close_context(engine, scan.pos);
    scan.pos = scan_literal_suffix(engine, token, scan.pos, &kind);
    finish_raw_token(scan, kind);
}
