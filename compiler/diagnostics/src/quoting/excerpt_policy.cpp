// How an excerpt measures and prints characters: as they are, or with the
// non-printable ones escaped as code points or as bytes.
#include <cstdio>

#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "excerpt_layout.h"

namespace {

// Shared by the escaping printers and the width functions, which must agree on what is escaped: a
// character measured as one column but printed as eight would push the rest of the row away from
// its carets.
bool printable_ascii(uint32_t code_point) { return code_point >= 0x20 && code_point <= 0x7E; }

void print_bytes_as_is(pp_context* printer, const decoded_character& c)
{
    // A NUL or carriage return would disturb the terminal line, so each becomes a space.
    for (const unsigned char* p = c.first; p < c.next; ++p)
        pp_put_char(printer, *p == '\0' || *p == '\r' ? ' ' : *p);
}

// Writes each byte as four columns, so the two bytes c3 a9 come out as "<c3><a9>".
void print_escaped_bytes(pp_context* printer, const decoded_character& c)
{
    char escape[8];
    for (const unsigned char* p = c.first; p < c.next; ++p) {
        std::snprintf(escape, sizeof escape, "<%02x>", unsigned(*p));
        pp_put_string(printer, escape);
    }
}

void print_bytes_escaping(pp_context* printer, const decoded_character& c)
{
    if (c.valid && printable_ascii(c.code_point)) {
        pp_put_char(printer, int(c.code_point));
        return;
    }
    print_escaped_bytes(printer, c);
}

void print_unicode_escaping(pp_context* printer, const decoded_character& c)
{
    // Undecodable input has no code point to name, so its bytes are shown.
    if (!c.valid) {
        print_escaped_bytes(printer, c);
        return;
    }
    if (printable_ascii(c.code_point)) {
        pp_put_char(printer, int(c.code_point));
        return;
    }
    char escape[16];
    std::snprintf(escape, sizeof escape, "<U+%04X>", unsigned(c.code_point));
    pp_put_string(printer, escape);
}

// Must match the length of "<U+%04X>": four characters around at least four hex digits. U+00E9
// takes 8 columns, U+1F600 takes 9 and U+10FFFF takes 10.
int unicode_escape_width(uint32_t code_point)
{
    if (printable_ascii(code_point))
        return unicode_display_width(code_point);
    if (code_point <= 0xFFFF)
        return 8;
    if (code_point <= 0xFFFFF)
        return 9;
    return 10;
}

// Four columns for each byte of the character's UTF-8 form, hence the limits at 0x7F, 0x7FF and
// 0xFFFF: U+00E9 has two bytes and takes 8.
int byte_escape_width(uint32_t code_point)
{
    if (printable_ascii(code_point))
        return unicode_display_width(code_point);
    if (code_point <= 0x7F)
        return 4;
    if (code_point <= 0x7FF)
        return 8;
    if (code_point <= 0xFFFF)
        return 12;
    return 16;
}

}  // namespace

// Pairs a width function with its matching print function; change one only together with the
// other.
excerpt_char_policy make_policy(const diagnostic_engine* engine, const annotated_location* where)
{
    excerpt_char_policy policy;
    policy.tab_stop = engine->tab_stop > 0 ? engine->tab_stop : 8;
    policy.undecodable_width = 1;
    policy.width = unicode_display_width;
    policy.print = print_bytes_as_is;
    if (!where->escape_source)
        return policy;

    // Both escape formats print an undecodable byte in the "<ff>" form, four columns wide.
    policy.undecodable_width = 4;
    switch (engine->escape_format) {
    case ESCAPE_AS_UNICODE:
        policy.width = unicode_escape_width;
        policy.print = print_unicode_escaping;
        return policy;
    case ESCAPE_AS_BYTES:
        policy.width = byte_escape_width;
        policy.print = print_bytes_escaping;
        return policy;
    default:
        TOV_UNREACHABLE();
    }
}
