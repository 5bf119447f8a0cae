/*
 * Checks integer operands and compares them as decimal text, so their length is not limited by any
 * integer type. integer_operand validates the text first; compare_integer_strings then splits both
 * sides into sign and significant digits.
 */
#include "fileutils/integer_text.h"

#include "fileutils/quote.h"
#include "fileutils/syntax_error.h"
#include "fileutils/translate.h"

#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

struct integer_parts {
    bool negative;
    // Points into the caller's text and is not terminated at length.
    const char* digits;  // significant digits, leading zeros skipped
    size_t length;
};

integer_parts split(const char* text)
{
    integer_parts parts{*text == '-', nullptr, 0};
    if (parts.negative)
        ++text;
    while (*text == '0')
        ++text;
    parts.digits = text;
    while (is_digit(text[parts.length]))
        ++parts.length;
    // Zero has no significant digits and loses its sign, so "-0" equals "0".
    if (parts.length == 0)
        parts.negative = false;
    return parts;
}

int sign_of(const integer_parts& p)
{
    if (p.negative)
        return -1;
    return p.length ? 1 : 0;
}

}  // namespace

const char* integer_operand(const char* text)
{
    const char* p = text;
    while (is_blank(*p))
        ++p;
    const char* start;
    if (*p == '+') {
        // Skips the plus, which split does not know.
        start = ++p;
    } else {
        start = p;
        if (*p == '-')
            ++p;
    }
    if (!is_digit(*p))
        syntax_error_exit(translate("invalid integer %s"), quote_name(text));
    while (is_digit(*p))
        ++p;
    while (is_blank(*p))
        ++p;
    // Only blanks may follow: "12 3" is rejected.
    if (*p)
        syntax_error_exit(translate("invalid integer %s"), quote_name(text));
    return start;
}

int compare_integer_strings(const char* left, const char* right)
{
    const integer_parts a = split(left);
    const integer_parts b = split(right);
    const int sa = sign_of(a);
    const int sb = sign_of(b);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    int magnitude;
    // Without leading zeros the longer number is larger. For -12 and -9 this gives 1, which the
    // negative sign turns into -1.
    if (a.length != b.length)
        magnitude = a.length < b.length ? -1 : 1;
    else
        magnitude = memcmp(a.digits, b.digits, a.length);
    return sa < 0 ? -magnitude : magnitude;
}

char* uintmax_to_decimal(uintmax_t value, char buffer[21])
{
    // Room for the 20 digits of the largest 64-bit value and the NUL.
    char* p = buffer + 20;
    *p = '\0';
    // Runs at least once, so 0 gives "0".
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    return p;
}
