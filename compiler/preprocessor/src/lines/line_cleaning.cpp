#include "lines/source_lines.h"

#include "lines/trigraphs.h"
#include "support/alloc_or_exit.h"
#include "support/char_classes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

bool is_line_end(unsigned char c) { return c == '\n' || c == '\r'; }

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101u;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;

// Nonzero when a byte of the word is c.
constexpr std::uint64_t has_byte(std::uint64_t word, unsigned char c)
{
    const std::uint64_t v = word ^ (EACH_BYTE * c);
    return (v - EACH_BYTE) & ~v & HIGH_BITS;
}

// The first "\n", "\r", "\\" or "?" in [s, limit), else limit. Eight bytes
// at a time; on a little-endian machine the lowest flagged byte of a word is
// the first match (a false flag only ever follows a true one).
unsigned char* find_interesting(unsigned char* s, const unsigned char* limit)
{
    while (limit - s >= 8) {
        std::uint64_t word;
        std::memcpy(&word, s, sizeof word);
        const std::uint64_t hits =
            has_byte(word, '\n') | has_byte(word, '\r') | has_byte(word, '\\') | has_byte(word, '?');
        if (hits) {
            if constexpr (std::endian::native == std::endian::little)
                return s + (std::countr_zero(hits) >> 3);
            break;
        }
        s += 8;
    }
    while (s < limit) {
        const unsigned char c = *s;
        if (c == '\n' || c == '\r' || c == '\\' || c == '?')
            return s;
        ++s;
    }
    return const_cast<unsigned char*>(limit);
}

// A trigraph starts at s: "??" and a mapped third character, all in the text.
bool trigraph_at(const unsigned char* s, const unsigned char* limit)
{
    return s + 2 < limit && s[0] == '?' && s[1] == '?' && trigraph_map[s[2]] != 0;
}

// Notes the backslash that escapes the newline written at d, with the kind
// telling whether blanks stood between them.
unsigned char* join_escaped_newline(source_buffer* buffer, unsigned char* backslash, unsigned char* d)
{
    add_line_note(buffer, backslash, backslash + 1 != d ? ' ' : '\\');
    buffer->next_line = backslash;
    return backslash - 1;
}

}  // namespace

void add_line_note(source_buffer* buffer, const unsigned char* pos, std::uint32_t kind)
{
    if (buffer->notes_used == buffer->notes_cap) {
        buffer->notes_cap = buffer->notes_cap * 2 + 200;
        buffer->notes = static_cast<line_note*>(realloc_or_exit(buffer->notes, buffer->notes_cap * sizeof(line_note)));
    }
    buffer->notes[buffer->notes_used++] = {pos, kind};
}

void _cpp_normalize_line(cpp_engine* engine)
{
    source_buffer* buffer = cpp_internals(engine)->buffer;
    const bool trigraphs = engine->options.trigraphs;
    const unsigned char* limit = buffer->rlimit;
    buffer->cur_note = buffer->notes_used = 0;
    buffer->cur = buffer->line_base = buffer->next_line;
    buffer->flags &= ~SB_NEED_LINE;
    auto* s = const_cast<unsigned char*>(buffer->next_line);
    unsigned char* d;

    if (buffer->flags & SB_FROM_STAGE3) {
        while (s < limit && !is_line_end(*s))
            ++s;
        d = s;
        if (s < limit && *s == '\r' && s + 1 != limit && s[1] == '\n')
            ++s;
        goto done;
    }

    {
        // Fast path: nothing is written while the line needs no change.
        const unsigned char* backslash = nullptr;
        for (;;) {
            s = find_interesting(s, limit);
            if (s == limit || is_line_end(*s))
                break;
            if (*s == '\\') {
                backslash = s++;
            } else if (trigraph_at(s, limit)) {
                add_line_note(buffer, s, s[2]);
                if (trigraphs) {
                    d = s;
                    *d = trigraph_map[s[2]];
                    s += 2;
                    goto slow_path;
                }
                ++s;
            } else {
                ++s;
            }
        }
        d = s;
        if (s == limit)
            goto done;
        if (*s == '\r' && s[1] == '\n') {
            ++s;
            if (s == limit)
                goto done;
        }
        if (backslash == nullptr)
            goto done;
        unsigned char* p = d;
        while (is_blank_char(p[-1]))
            --p;
        if (p - 1 != backslash)
            goto done;
        d = join_escaped_newline(buffer, p - 1, d);
    }

slow_path:
    // Copying: each character read at s + 1 is written at d + 1.
    for (;;) {
        ++s;
        ++d;
        if (s == limit)
            break;
        const unsigned char c = *s;
        *d = c;
        if (is_line_end(c)) {
            if (c == '\r' && s[1] == '\n')
                ++s;
            if (s == limit)
                break;
            unsigned char* p = d;
            while (p != buffer->next_line && is_blank_char(p[-1]))
                --p;
            if (p == buffer->next_line || p[-1] != '\\')
                break;
            d = join_escaped_newline(buffer, p - 1, d);
        } else if (c == '?' && trigraph_at(s, limit)) {
            add_line_note(buffer, d, s[2]);
            if (trigraphs) {
                *d = trigraph_map[s[2]];
                s += 2;
            }
        }
    }

done:
    *d = '\n';
    add_line_note(buffer, d + 1, '\n');
    buffer->next_line = s + 1;
}
