// The POSIX-style entry points.
#include "fileutils/pattern.h"

#include "automaton.h"
#include "pattern_compile.h"
#include "pattern_messages.h"
#include "pattern_search.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

// The buffer is treated as uninitialised: its pointers are overwritten, not released, so a buffer
// compiled earlier has to go through pattern_free first.
int pattern_compile(pattern_buffer* buffer, const char* pattern, int cflags)
{
    buffer->automaton = nullptr;
    buffer->automaton_bytes = 0;
    buffer->automaton_used = 0;
    buffer->first_byte_map = static_cast<unsigned char*>(std::malloc(256));
    if (!buffer->first_byte_map)
        return REG_ESPACE;
    buffer->byte_map = nullptr;

    std::uint64_t syntax = (cflags & REG_EXTENDED) ? SYNTAX_POSIX_EXTENDED : SYNTAX_POSIX_BASIC;
    if (cflags & REG_ICASE)
        syntax |= SYN_IGNORE_CASE;
    if (cflags & REG_NEWLINE) {
        syntax &= ~SYN_DOT_MATCHES_NEWLINE;
        syntax |= SYN_NEGATED_NO_NEWLINE;
        buffer->anchors_at_newline = 1;
    } else {
        buffer->anchors_at_newline = 0;
    }
    buffer->no_subexpressions = (cflags & REG_NOSUB) ? 1 : 0;

    int err = pattern_compile_internal(buffer, pattern, static_cast<std::int64_t>(std::strlen(pattern)), syntax);
    if (err == PATTERN_UNMATCHED_CLOSE)
        err = REG_EPAREN;
    if (err == PATTERN_OK) {
        pattern_build_first_byte_map(buffer);
        return PATTERN_OK;
    }
    // The internal compile has already released the automaton on failure, which leaves only the
    // map allocated above.
    std::free(buffer->first_byte_map);
    buffer->first_byte_map = nullptr;
    return err;
}

int pattern_exec(const pattern_buffer* buffer, const char* subject, std::size_t span_count, match_span spans[],
                 int eflags)
{
    if (eflags & ~(REG_NOTBOL | REG_NOTEOL | PATTERN_RANGE_GIVEN))
        return REG_BADPAT;
    std::int64_t start = 0;
    std::int64_t length;
    if (eflags & PATTERN_RANGE_GIVEN) {
        // With this flag spans[0] is input as well as output, so it must be filled in even when
        // span_count is 0 or the pattern was compiled with REG_NOSUB.
        start = spans[0].start;
        length = spans[0].end;
    } else {
        length = static_cast<std::int64_t>(std::strlen(subject));
    }
    if (!buffer->automaton || start < 0 || start > length)
        return REG_NOMATCH;
    if (buffer->no_subexpressions)
        span_count = 0;
    // Searches with the same compiled pattern run one at a time, although the buffer is const
    // here.
    std::lock_guard<std::mutex> guard(buffer->automaton->lock);
    int err = pattern_search_internal(buffer, subject, length, start, length, length, span_count, spans, eflags);
    // Exhaustion is no answer: the subject may well match.
    return err == PATTERN_OK ? 0 : err == REG_ESPACE ? REG_ESPACE : REG_NOMATCH;
}

// Returns the size the full text needs, terminator included, whatever was copied. A text of 9
// characters with size 4 yields 3 characters and a terminator, and the result 10; size 0 leaves
// message untouched, so it may then be null.
std::size_t pattern_error_message(int code, const pattern_buffer*, char* message, std::size_t size)
{
    const char* text = pattern_message_text(code);
    const std::size_t whole = std::strlen(text) + 1;
    if (size == 0)
        return whole;
    if (whole > size) {
        std::memcpy(message, text, size - 1);
        message[size - 1] = '\0';
    } else {
        std::memcpy(message, text, whole);
    }
    return whole;
}

// The pointers are set to null after their release, so a second call finds nothing to free. The
// buffer itself stays with the caller.
void pattern_free(pattern_buffer* buffer)
{
    if (buffer->automaton)
        pattern_free_automaton(buffer->automaton);
    buffer->automaton = nullptr;
    buffer->automaton_bytes = 0;
    std::free(buffer->first_byte_map);
    buffer->first_byte_map = nullptr;
    std::free(buffer->byte_map);
    buffer->byte_map = nullptr;
}
