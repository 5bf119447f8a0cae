/*
 * Makes a token of a character that starts no other one, keeping a valid UTF-8 sequence whole and
 * splitting an invalid one into single bytes.
 */
#include "diagnostics/escapes.h"
#include "lexer/lexer_internal.h"

#include "unicode/unicode_checks.h"

namespace {

// Continuation bytes already covered by an invalid-UTF-8 warning; shared by
// every engine of the process.
std::ptrdiff_t continuation_bytes_not_to_warn = 0;

}  // namespace

// The cursor must be just past base on entry, as the paths that leave it alone then give a token
// of one byte.
void lex_other_character(cpp_engine* engine, pp_token* token, const unsigned char* base)
{
    source_buffer* buffer = current_buffer(engine);
    const bool warn = engine->options.warn_bad_utf8;
    const unsigned char c = *base;
    if (c >= 0xC0) {
        const unsigned char* next = base;
        std::uint32_t value = 0;
        if (_cpp_accept_utf8_char(engine, &next, buffer->rlimit, IN_LITERAL, nullptr, &value)) {
            if (value > 0x10FFFF && warn) {
                buffer->cur = base;
                cpp_warn_bad_utf8(engine);
            }
            buffer->cur = next;
        } else if (warn) {
            buffer->cur = base;
            const unsigned char* end = cpp_warn_bad_utf8(engine);
            buffer->cur = base + 1;
            // The warning covered the bytes up to end, but the token takes only the first. If
            // three bytes were covered, the next two stay silent when they arrive here.
            continuation_bytes_not_to_warn = end - buffer->cur;
        }
    } else if (c >= 0x80 && warn) {
        if (continuation_bytes_not_to_warn) {
            --continuation_bytes_not_to_warn;
        } else {
            buffer->cur = base;
            cpp_warn_bad_utf8(engine);
            buffer->cur = base + 1;
        }
    }
    make_literal_token(engine, token, CPP_OTHER, base, static_cast<std::size_t>(buffer->cur - base));
}
