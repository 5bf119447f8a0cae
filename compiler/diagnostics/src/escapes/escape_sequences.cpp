// Escape sequences in literals: simple, hexadecimal, octal (plain and
// delimited) and universal character names, each converted to the
// execution character set or, when collecting ranges, given the source
// range of the whole escape for every byte it produces.

#include <cerrno>
#include <cstdio>

#include "diagnostics/annotated_location.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "diagnostics/substring_locations.h"
#include "diagnostics/utf8_codec.h"
#include "literal_output.h"
#include "support/alloc_or_exit.h"
#include "support/char_classes.h"

namespace {

// Converts one escape sequence per call of convert_escape, which picks the handler by the
// character after the backslash and returns the position where scanning resumes. Simple escapes
// and universal character names go through the charset converter, while hex and octal values are
// written directly as target units by emit_numeric_value. When a reader is present it is advanced
// in step with the source bytes, so that one range covers the whole escape. In collecting mode the
// bytes are produced only to be counted: each adds that range, and the output is then rolled back.
constexpr size_t OUTPUT_GROWTH = 256;

// Widths outside 1 to 31 give an all-ones mask, which also avoids an undefined shift by 32.
uint32_t width_mask(int width) { return width > 0 && width < 32 ? (uint32_t{1} << width) - 1 : ~uint32_t{0}; }

// Bits of one target unit of the converter; a converter without a width
// writes characters of the char size.
int converter_width(cpp_engine* engine, const charset_converter* converter)
{
    return converter->width > 0 ? converter->width : static_cast<int>(engine->options.char_precision);
}

// True when delimited escapes are not part of the chosen dialect and pedantic mode wants that
// reported.
bool pedantic_delimited(cpp_engine* engine) { return !engine->options.delimited_escapes && engine->options.pedantic; }

bool convert_bytes(literal_output& out, const unsigned char* bytes, size_t n, const char* failure)
{
    if (out.converter->function(out.converter->descriptor, bytes, n, &out.buffer))
        return true;
    // The message ends with the text for errno, so it must be reported before another call can
    // change errno.
    cpp_report_errno(out.engine, CPP_LEVEL_ERROR, failure);
    return false;
}

void report_unknown_escape(cpp_engine* engine, unsigned char c)
{
    // Only visible ASCII is printed as such. Other bytes are shown in octal, so 0xC3 appears as
    // \303.
    if (c > 0x20 && c < 0x7F) {
        cpp_report(engine, CPP_LEVEL_PEDWARN, "unknown escape sequence: '\\%c'", static_cast<int>(c));
        return;
    }
    char octal[8];
    std::snprintf(octal, sizeof octal, "%03o", static_cast<unsigned>(c));
    annotated_location where(engine->line_maps, cpp_diagnostic_location(engine));
    where.escape_source = true;
    cpp_report_at_ranges(engine, CPP_LEVEL_PEDWARN, &where, "unknown escape sequence: '\\%s'", octal);
}

// The value of the simple escape letter c, reporting what it calls for.
unsigned char simple_escape_value(cpp_engine* engine, unsigned char c)
{
    const cpp_option_set& options = engine->options;
    switch (c) {
    case '\\':
    case '\'':
    case '"':
    case '?':
        return c;
    case '(':
    case '{':
    case '[':
    case '%':
        // These four are accepted silently unless pedantic, when they break out to the
        // unknown-escape report and still yield the character.
        if (!options.pedantic)
            return c;
        break;
    case 'a':
        if (options.warn_traditional)
            cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "the meaning of '\\a' is different in traditional C");
        // The numbers returned here are ASCII codes; convert_escape passes them through the
        // converter to reach the execution character set.
        return 7;
    case 'b':
        return 8;
    case 'f':
        return 12;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'v':
        return 11;
    case 'e':
    case 'E':
        if (options.pedantic)
            cpp_report(engine, CPP_LEVEL_PEDWARN, "non-ISO-standard escape sequence, '\\%c'", static_cast<int>(c));
        return 27;
    default:
        break;
    }
    report_unknown_escape(engine, c);
    // An unknown escape stands for its own letter, so \q yields q after the report.
    return c;
}

// Emits a numeric escape's value, masked to the character width.
void emit_masked(literal_output& out, uint32_t n, bool overflow, const char* out_of_range)
{
    const uint32_t mask = width_mask(converter_width(out.engine, out.converter));
    // Either digits were lost while reading or the value has bits above the width. With 8 bits,
    // \x1ff is reported and becomes 0xFF.
    if (overflow || (n & ~mask)) {
        cpp_report(out.engine, CPP_LEVEL_PEDWARN, out_of_range);
        n &= mask;
    }
    emit_numeric_value(out.engine, n, &out.buffer, out.converter);
}

// The "}" of a delimited escape at *p, and its checks; false after an error
// (the value is then not emitted). unterminated has the escape's "%.*s".
bool close_delimited_escape(cpp_engine* engine, const char* unterminated, const unsigned char* backslash,
                            const unsigned char** p, const unsigned char* limit, bool digits)
{
    // The limit test must come first, since *p may not be read there. The precision passed makes
    // the message quote the text from the backslash up to p.
    if (*p == limit || **p != '}') {
        cpp_report(engine, CPP_LEVEL_ERROR, unterminated, static_cast<int>(*p - backslash), backslash);
        return false;
    }
    // The brace is consumed even when no digits precede it, so scanning resumes after the faulty
    // escape.
    ++*p;
    if (!digits) {
        cpp_report(engine, CPP_LEVEL_ERROR, "empty delimited escape sequence");
        return false;
    }
    if (pedantic_delimited(engine))
        cpp_report(engine, CPP_LEVEL_PEDWARN, "delimited escape sequences are only valid in C++23");
    return true;
}

// p is after the x.
const unsigned char* convert_hex(literal_output& out, const unsigned char* backslash, const unsigned char* p,
                                 const unsigned char* limit)
{
    cpp_engine* engine = out.engine;
    if (engine->options.warn_traditional)
        cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "the meaning of '\\x' is different in traditional C");
    const bool delimited = p < limit && *p == '{';
    if (delimited)
        p++;

    uint32_t n = 0;
    bool digits = false, overflow = false;
    for (; p < limit && hex_digit_p(*p); p++) {
        // Tested before the shift, which would push out the top four bits: after \x12345678 a
        // ninth digit sets overflow.
        overflow |= (n >> 28) != 0;
        n = (n << 4) | hex_value(*p);
        digits = true;
    }
    if (delimited) {
        if (!close_delimited_escape(engine, "'\\x{' not terminated with '}' after %.*s", backslash, &p, limit, digits))
            return p;
    } else if (!digits) {
        // Nothing is emitted on this path; scanning goes on with the character that was not a
        // digit.
        cpp_report(engine, CPP_LEVEL_ERROR, "\\x used with no following hex digits");
        return p;
    }
    emit_masked(out, n, overflow, "hex escape sequence out of range");
    return p;
}

bool is_octal_digit(unsigned char c) { return c >= '0' && c <= '7'; }

// p is at the first digit or the o.
const unsigned char* convert_oct(literal_output& out, const unsigned char* backslash, const unsigned char* p,
                                 const unsigned char* limit)
{
    cpp_engine* engine = out.engine;
    bool delimited = false;
    if (*p == 'o') {
        p++;
        if (p < limit && *p == '{') {
            delimited = true;
            p++;
        } else {
            cpp_report(engine, CPP_LEVEL_ERROR, "'\\o' not followed by '{'");
        }
    }

    uint32_t n = 0;
    bool digits = false, overflow = false;
    // A plain octal escape takes at most three digits, so \1234 is \123 followed by the character
    // 4. The delimited form has no such limit.
    for (int count = 0; p < limit && is_octal_digit(*p) && (delimited || count < 3); p++, count++) {
        // The coming shift drops the top three bits, so any that are set mean overflow.
        overflow |= (n >> 29) != 0;
        n = (n << 3) | (*p - '0');
        digits = true;
    }
    if (delimited &&
        !close_delimited_escape(engine, "'\\o{' not terminated with '}' after %.*s", backslash, &p, limit, digits))
        return p;
    emit_masked(out, n, overflow, "octal escape sequence out of range");
    return p;
}

// p is after the letter; the UTF-8 form of the character goes through the
// converter. False when a conversion fails.
bool convert_ucn(literal_output& out, const unsigned char** p, const unsigned char* limit, location_pair* range)
{
    // Normalization matters for identifiers; in a literal the state is only needed to make the
    // call.
    normalization_state unused{};
    uint32_t value = 0;
    _cpp_valid_ucn(out.engine, p, limit, IN_LITERAL, &unused, &value, range, out.reader);

    // Six bytes hold the longest encoding, that of 0x7FFFFFFF, the largest value let through
    // below.
    unsigned char utf8[6];
    unsigned char* end = utf8;
    size_t room = sizeof utf8;
    if (value > 0x7FFFFFFF || utf8_encode_char(value, &end, &room) != 0) {
        // The report prints errno, so a value with no encoding needs one set explicitly.
        errno = EILSEQ;
        cpp_report_errno(out.engine, CPP_LEVEL_ERROR, "converting UCN to source character set");
        return false;
    }
    return convert_bytes(out, utf8, end - utf8, "converting UCN to execution character set");
}

// Takes one range from the reader for each source byte and keeps only the last finish. The count
// must match the bytes consumed, or later characters get wrong ranges; out.reader must not be
// null.
void extend_range(literal_output& out, location_pair* range, size_t bytes)
{
    for (size_t i = 0; i < bytes; i++)
        range->finish = out.reader->next().finish;
}

// Makes room for n more bytes, growing by 256 at a time.
void reserve_output(charset_conversion_buffer* buffer, size_t n)
{
    if (buffer->used + n <= buffer->allocated)
        return;
    // With 250 of 256 bytes used, 10 more raise the size to 512; the loop settles the size first
    // so that one reallocation is enough.
    while (buffer->used + n > buffer->allocated)
        buffer->allocated += OUTPUT_GROWTH;
    buffer->text = static_cast<unsigned char*>(realloc_or_exit(buffer->text, buffer->allocated));
}

}  // namespace

void emit_numeric_value(cpp_engine* engine, uint32_t n, charset_conversion_buffer* buffer,
                        const charset_converter* converter)
{
    const int width = converter_width(engine, converter);
    const int char_bits = static_cast<int>(engine->options.char_precision);
    // One byte holds the unit, so neither splitting nor byte order comes into play.
    if (width <= char_bits || char_bits <= 0) {
        reserve_output(buffer, 1);
        buffer->text[buffer->used++] = static_cast<unsigned char>(n);
        return;
    }
    const size_t units = static_cast<size_t>(width / char_bits);
    const uint32_t mask = width_mask(char_bits);
    reserve_output(buffer, units);
    for (size_t i = 0; i < units; i++) {
        const size_t shift = i * char_bits;
        const auto unit = static_cast<unsigned char>(shift < 32 ? (n >> shift) & mask : 0);
        // Units are produced least significant first and placed by target order: 16-bit 0x20AC is
        // stored as 20 AC when big-endian, else as AC 20.
        const size_t at = engine->options.big_endian ? units - 1 - i : i;
        buffer->text[buffer->used + at] = unit;
    }
    buffer->used += units;
}

const unsigned char* convert_escape(literal_output& out, const unsigned char* from, const unsigned char* limit,
                                    bool* ok)
{
    // from points at the backslash, whose range is read first. *ok is written only by the branches
    // that call a converter, so the caller must initialize it: a faulty hex or octal escape leaves
    // it unchanged.
    location_pair range{};
    if (out.reader)
        range = out.reader->next();
    const size_t used_before = out.buffer.used;
    const unsigned char* p = from + 1;
    const unsigned char* end;

    if (p == limit) {
        // A backslash ending the text stands for itself.
        *ok = convert_bytes(out, from, 1, "converting escape sequence to execution character set");
        end = p;
    } else if (*p == 'u' || *p == 'U' || *p == 'N') {
        // Only the letter is read here; _cpp_valid_ucn receives both range and reader for the rest
        // of the name.
        if (out.reader)
            extend_range(out, &range, 1);
        end = p + 1;
        *ok = convert_ucn(out, &end, limit, out.reader ? &range : nullptr);
    } else {
        if (*p == 'x')
            end = convert_hex(out, from, p + 1, limit);
        else if (*p == 'o' || is_octal_digit(*p))
            end = convert_oct(out, from, p, limit);
        else {
            const unsigned char value = simple_escape_value(out.engine, *p);
            *ok = convert_bytes(out, &value, 1, "converting escape sequence to execution character set");
            end = p + 1;
        }
        // The backslash was already read, so for \x41 the three bytes from the x on remain.
        if (out.reader)
            extend_range(out, &range, end - p);
    }

    if (out.collecting()) {
        // Every byte produced gets the same range: an escape that becomes four bytes adds it four
        // times. The bytes are then discarded by resetting used.
        for (size_t i = used_before; i < out.buffer.used; i++)
            out.ranges->add(range);
        out.buffer.used = used_before;
    }
    return end;
}
