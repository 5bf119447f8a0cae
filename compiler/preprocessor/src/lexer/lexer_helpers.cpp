/*
 * Holds the check of non-ASCII bytes inside comments and literals, and the step that turns scanned
 * text into a literal token.
 */
#include "lexer/lexer_internal.h"

#include "lines/source_lines.h"
#include "preprocessor/pool_storage.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/escapes.h"

const unsigned char* check_extended_char(cpp_engine* engine, const unsigned char* p)
{
    if (*p == 0xE2 && bidi_checks_active(engine)) {
        location_t location = 0;
        const bidi_kind kind = bidi_kind_from_utf8(engine, p, &location);
        bidi_report_char(engine, kind, false, location);
    }
    // Without the UTF-8 check only one byte is passed, so the caller meets the continuation bytes
    // one by one.
    if (!engine->options.warn_bad_utf8)
        return p + 1;
    source_buffer* buffer = current_buffer(engine);
    const unsigned char* next = p;
    std::uint32_t value = 0;
    if (_cpp_accept_utf8_char(engine, &next, buffer->rlimit, IN_LITERAL, nullptr, &value) && value <= 0x10FFFF)
        return next;
    // The warning works from the buffer's cursor, which is lent to it and then restored, because
    // callers track their own position.
    const unsigned char* saved = buffer->cur;
    buffer->cur = p;
    next = cpp_warn_bad_utf8(engine);
    buffer->cur = saved;
    return next;
}

void make_literal_token(cpp_engine* engine, pp_token* token, pp_token_kind kind, const unsigned char* text,
                        std::size_t length)
{
    token->kind = kind;
    token->value.literal.length = static_cast<std::uint32_t>(length);
    token->value.literal.text = cpp_copy_to_pool(engine, text, length);
}
