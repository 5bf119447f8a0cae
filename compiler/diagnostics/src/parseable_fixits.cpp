// The "fix-it:" lines of extra diagnostic output.

#include <cstdio>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic_engine.h"
#include "diagnostics/internal_error.h"
#include "diagnostics/location_expansion.h"

// Writes one line per fix-it hint, such as fix-it:"a.c":{3:5-3:8}:"foo", meant to be read by
// programs. print_parseable_fixits expands both ends of each hint and sends file name and
// replacement text through print_escaped_string, so that quotes and newlines in them cannot break
// up the line. The printer's prefix is taken off for the duration and then put back.
void print_escaped_string(pp_context* printer, const char* text)
{
    if (!printer || !text)
        internal_check_failed(__FILE__, __LINE__, "print_escaped_string");
    pp_put_char(printer, '"');
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that bytes from 0x80 up stay positive for the range test and the shifts.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\t':
            pp_put_string(printer, "\\t");
            break;
        case '\n':
            pp_put_string(printer, "\\n");
            break;
        case '"':
            pp_put_string(printer, "\\\"");
            break;
        case '\\':
            pp_put_string(printer, "\\\\");
            break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                pp_put_char(printer, c);
            } else {
                char octal[8];
                // Always three octal digits, so a digit that follows in the text is not read as
                // part of the escape: byte 0xC3 becomes \303 and byte 1 becomes \001.
                std::snprintf(octal, sizeof octal, "\\%o%o%o", (c >> 6) & 7, (c >> 3) & 7, c & 7);
                pp_put_string(printer, octal);
            }
            break;
        }
    }
    pp_put_char(printer, '"');
}

void print_parseable_fixits(pp_context* printer, annotated_location* location, diagnostic_column_unit unit,
                            int tab_stop)
{
    if (!printer || !location)
        internal_check_failed(__FILE__, __LINE__, "print_parseable_fixits");
    // The prefix would otherwise land in front of "fix-it:". This function holds it until the call
    // at the end hands it back, so an early return in between would lose it.
    char* prefix = pp_release_prefix(printer);
    for (unsigned i = 0; i < location->fixit_count(); i++) {
        const fixit* hint = location->fixit_at(i);
        // Both ends use the start aspect, so a location with a range of its own counts from its
        // first column.
        const expanded_location start = linemap_client_expand_location(hint->start, ASPECT_START);
        const expanded_location next = linemap_client_expand_location(hint->next, ASPECT_START);
        pp_put_string(printer, "fix-it:");
        // A location without a file prints "", because a null string fails the check in
        // print_escaped_string.
        print_escaped_string(printer, start.file ? start.file : "");
        char span[96];
        std::snprintf(span, sizeof span, ":{%i:%i-%i:%i}:", start.line,
                      diagnostic_column_in_unit(start, unit, tab_stop), next.line,
                      diagnostic_column_in_unit(next, unit, tab_stop));
        pp_put_string(printer, span);
        print_escaped_string(printer, hint->text);
        pp_put_newline(printer);
    }
    pp_replace_prefix(printer, prefix);
}
