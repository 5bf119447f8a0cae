// Classifying a preprocessing number: radix, digits and separators, integer
// or floating, and its suffix, with the messages about each.

#include "diagnostics/cpp_diagnostics.h"
#include "digit_separator.h"
#include "preprocessor/macros.h"
#include "preprocessor/numbers.h"
#include "preprocessor/pp_token.h"
#include "support/char_classes.h"

namespace {

// Classifies a preprocessing number in one left-to-right pass and reports what is wrong or
// non-standard about it. A shared scan record carries the radix, the largest digit and the
// position from step to step, so the order matters: radix, digits, then exponent and suffix.
// Whether a point or exponent was met decides between the floating and the integer path. Valid
// results meet again in one last step that adds the radix flag.
enum class float_state {
    none,
    after_point,
    after_exponent
};

// State of one classification. The text between cursor and limit is still unread, and the steps
// move cursor forward until it stands on the suffix.
struct number_scan {
    cpp_engine* engine;
    location_t location;
    const unsigned char* limit;
    const unsigned char* cursor;  // after the scan: the start of the suffix
    unsigned radix;
    // Judged after the scan, because a leading 0 looks octal until a point or exponent shows up:
    // 09.5 is valid, 09 is not.
    unsigned max_digit;
    bool seen_digit;
    bool seen_separator;  // the last character was a separator
    float_state state;

    // Checks the limit first, so it may be asked about the position just past the last character.
    bool separator_at(const unsigned char* p) const { return p < limit && is_digit_separator(engine, *p); }
    int suffix_length() const { return int(limit - cursor); }
    const char* suffix() const { return reinterpret_cast<const char*>(cursor); }
    const cpp_option_set& options() const { return engine->options; }
};

// Returns NUM_INVALID so that classifiers can report and return in one statement; the bool
// scanners ignore the value and return false.
number_kind report_invalid(const number_scan& scan, const char* message)
{
    cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, scan.location, 0, message);
    return NUM_INVALID;
}

void report_pedantic(const number_scan& scan, const char* message)
{
    cpp_report_with_line(scan.engine, CPP_LEVEL_PEDWARN, scan.location, 0, message);
}

// Prints from cursor to limit, so it must be called after the scan has reached the suffix.
void report_traditional_suffix(const number_scan& scan, cpp_warning_reason reason)
{
    cpp_report_warning_with_line(scan.engine, reason, scan.location, 0, "traditional C rejects the \"%.*s\" suffix",
                                 scan.suffix_length(), scan.suffix());
}

// A leading "0" makes the radix 8; "0x" before a point or a hexadecimal
// digit makes it 16, "0b" before a binary digit 2. Otherwise the letter
// stays and becomes part of the suffix.
bool read_radix(number_scan& scan)
{
    const unsigned char* p = scan.cursor;
    if (*p != '0')
        return true;
    scan.radix = 8;
    ++p;
    const bool hex = *p == 'x' || *p == 'X';
    const bool binary = *p == 'b' || *p == 'B';
    // A bare 0x has nothing after the letter, so the radix stays 8 and x is left to fail as a
    // suffix.
    if ((hex || binary) && p + 1 < scan.limit) {
        const unsigned char next = p[1];
        // For 0x1F the cursor ends on the 1. For 0b2 it stays on the b, and b2 is later rejected
        // as a suffix.
        if (hex && (next == '.' || is_xdigit_char(next))) {
            scan.radix = 16;
            ++p;
        } else if (binary && (next == '0' || next == '1')) {
            scan.radix = 2;
            ++p;
        } else if (is_digit_separator(scan.engine, next)) {
            report_invalid(scan, "digit separator after base indicator");
            return false;
        }
    }
    scan.cursor = p;
    return true;
}

// In hexadecimal, e is a digit, so the exponent letter is p there.
bool is_exponent_letter(unsigned radix, unsigned char c)
{
    if (radix == 16)
        return c == 'p' || c == 'P';
    return c == 'e' || c == 'E';
}

// Digits, separators, the point and the exponent letter; stops after the
// exponent letter or at the first other character.
bool scan_digits(number_scan& scan)
{
    while (scan.cursor < scan.limit) {
        // The cursor is already past c in the branches below, so separator_at(cursor) looks at the
        // character that follows.
        const unsigned char c = *scan.cursor++;
        // Tested before the exponent letter, which makes the e in 0x1e5 a digit.
        if (is_digit_char(c) || (scan.radix == 16 && is_xdigit_char(c))) {
            scan.seen_separator = false;
            scan.seen_digit = true;
            if (hex_value(c) > scan.max_digit)
                scan.max_digit = hex_value(c);
        } else if (is_digit_separator(scan.engine, c)) {
            scan.seen_separator = true;
        } else if (c == '.') {
            // Catches a separator on either side, as in 1'.5 and 1.'5.
            if (scan.seen_separator || scan.separator_at(scan.cursor)) {
                report_invalid(scan, "digit separator adjacent to decimal point");
                return false;
            }
            if (scan.state != float_state::none) {
                report_invalid(scan, "too many decimal points in number");
                return false;
            }
            scan.state = float_state::after_point;
        } else if (is_exponent_letter(scan.radix, c)) {
            if (scan.seen_separator || scan.separator_at(scan.cursor)) {
                report_invalid(scan, "digit separator adjacent to exponent");
                return false;
            }
            // Replaces after_point if that was set, since from here on just the presence of an
            // exponent matters.
            scan.state = float_state::after_exponent;
            return true;
        } else {
            // Gives the character back so the suffix starts with it; in 10ul the cursor ends on
            // the u.
            --scan.cursor;
            return true;
        }
    }
    return true;
}

// The exponent's optional sign and its digits.
bool scan_exponent(number_scan& scan)
{
    if (scan.cursor < scan.limit && (*scan.cursor == '+' || *scan.cursor == '-'))
        ++scan.cursor;
    // Covers both a number that ends here, such as 1e+, and one where another character stands in
    // place of a digit.
    if (scan.cursor == scan.limit || !is_digit_char(*scan.cursor)) {
        if (scan.separator_at(scan.cursor))
            report_invalid(scan, "digit separator adjacent to exponent");
        else
            report_invalid(scan, "exponent has no digits");
        return false;
    }
    bool last_was_separator = false;
    // Exponent digits do not enter max_digit, so they are not checked against the radix.
    while (scan.cursor < scan.limit && (is_digit_char(*scan.cursor) || scan.separator_at(scan.cursor))) {
        last_was_separator = !is_digit_char(*scan.cursor);
        ++scan.cursor;
    }
    if (last_was_separator) {
        report_invalid(scan, "digit separator outside digit sequence");
        return false;
    }
    return true;
}

void report_decimal_float(const number_scan& scan)
{
    const cpp_option_set& options = scan.options();
    const char* message = "decimal float constants are a C2X feature";
    // The pedantic message wins when the language lacks these literals; otherwise the
    // compatibility warning may still apply.
    if (options.pedantic && !options.decimal_float_literals)
        report_pedantic(scan, message);
    else if (options.warn_c11_c2x > 0)
        cpp_report_warning_with_line(scan.engine, CPP_WARN_C11_C2X_COMPAT, scan.location, 0, message);
}

number_kind classify_floating(number_scan& scan, const unsigned char** user_suffix)
{
    const cpp_option_set& options = scan.options();
    if (scan.radix == 2)
        return report_invalid(scan, "invalid prefix \"0b\" for floating constant");
    // A hexadecimal floating number needs a digit and an exponent: 0x.p1 fails the first test,
    // 0x1.8 the second.
    if (scan.radix == 16) {
        if (!scan.seen_digit)
            return report_invalid(scan, "no digits in hexadecimal floating constant");
        if (options.pedantic && !options.ext_numbers)
            report_pedantic(scan, options.is_cxx ? "use of C++17 hexadecimal floating constant"
                                                 : "use of C99 hexadecimal floating constant");
    }
    if (scan.state == float_state::after_exponent) {
        if (!scan_exponent(scan))
            return NUM_INVALID;
    } else if (scan.radix == 16) {
        return report_invalid(scan, "hexadecimal floating constants require an exponent");
    }

    // Runs after scan_exponent, which moves the cursor past the exponent digits; before that, they
    // would be taken for the suffix.
    number_kind result = cpp_float_suffix_kind(scan.engine, scan.cursor, scan.limit - scan.cursor);
    if (result == NUM_INVALID) {
        if (!options.literal_suffixes) {
            cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, scan.location, 0,
                                 "invalid suffix \"%.*s\" on floating constant", scan.suffix_length(), scan.suffix());
            return NUM_INVALID;
        }
        // Where literal suffixes exist, an unknown one is not an error. The caller learns where it
        // starts, if it asked, and the number gets the large width.
        if (user_suffix)
            *user_suffix = scan.cursor;
        result = NUM_LARGE | NUM_USER_DEFINED;
    }
    if (scan.cursor != scan.limit && options.warn_traditional && !cpp_in_system_macro(scan.engine))
        report_traditional_suffix(scan, CPP_WARN_TRADITIONAL);
    // An exact comparison, so an imaginary d suffix does not get this remark.
    if (result == NUM_MEDIUM && options.pedantic)
        report_pedantic(scan, "suffix for double constant is a TOV extension");
    // Octal-looking numbers were switched to 10 before this and binary ones refused above, so the
    // radix left over here is 16.
    if ((result & NUM_DECIMAL_FLOAT) && scan.radix != 10) {
        cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, scan.location, 0,
                             "invalid suffix \"%.*s\" with hexadecimal floating constant", scan.suffix_length(),
                             scan.suffix());
        return NUM_INVALID;
    }
    // Reached by fixed-point numbers with a point or exponent, such as 1.5k; those like 5k are
    // handled in cpp_number_kind before this function is called.
    if ((result & (NUM_FRACT | NUM_ACCUM)) && options.pedantic)
        report_pedantic(scan, "fixed-point constants are a TOV extension");
    if (result & NUM_DECIMAL_FLOAT)
        report_decimal_float(scan);
    return result | NUM_FLOATING;
}

number_kind classify_integer(number_scan& scan, const unsigned char** user_suffix)
{
    const cpp_option_set& options = scan.options();
    number_kind result = cpp_integer_suffix_kind(scan.engine, scan.cursor, scan.limit - scan.cursor);
    if (result == NUM_INVALID) {
        if (!options.literal_suffixes) {
            cpp_report_with_line(scan.engine, CPP_LEVEL_ERROR, scan.location, 0,
                                 "invalid suffix \"%.*s\" on integer constant", scan.suffix_length(), scan.suffix());
            return NUM_INVALID;
        }
        if (user_suffix)
            *user_suffix = scan.cursor;
        // An unknown suffix is read at the widest unsigned type and marked user-defined, which
        // also makes it subject to the long long checks below.
        result = NUM_UNSIGNED | NUM_LARGE | NUM_USER_DEFINED;
    }
    const bool long_long = (result & NUM_WIDTH_MASK) == NUM_LARGE && options.warn_long_long;
    if (options.warn_traditional && !cpp_in_system_macro(scan.engine)) {
        // One traditional message at most, with the long long reason taking precedence, so ull is
        // reported once.
        if (long_long)
            report_traditional_suffix(scan, CPP_WARN_LONG_LONG);
        else if (result & (NUM_UNSIGNED | NUM_IMAGINARY))
            report_traditional_suffix(scan, CPP_WARN_TRADITIONAL);
    }
    if (long_long) {
        const char* message =
            options.is_cxx ? "use of C++11 long long integer constant" : "use of C99 long long integer constant";
        // The same text goes out as a plain warning when the language has the type and as a
        // pedantic one when it does not.
        if (options.is_c99)
            cpp_report_warning_with_line(scan.engine, CPP_WARN_LONG_LONG, scan.location, 0, message);
        else
            cpp_report_pedantic_with_line(scan.engine, CPP_WARN_LONG_LONG, scan.location, 0, message);
    }
    if ((result & NUM_SIZE_T) && !options.size_suffix)
        cpp_report_warning_with_line(scan.engine, CPP_WARN_SIZE_T_LITERALS, scan.location, 0,
                                     (result & NUM_UNSIGNED)
                                         ? "use of C++23 %<size_t%> integer constant"
                                         : "use of C++23 %<make_signed_t<size_t>%> integer constant");
    return result | NUM_INTEGER;
}

number_kind radix_flag(unsigned radix)
{
    switch (radix) {
    case 16:
        return NUM_HEX;
    case 8:
        return NUM_OCTAL;
    case 2:
        return NUM_BINARY;
    default:
        return NUM_DECIMAL;
    }
}

// The remarks every valid number gets, then its radix.
number_kind finish_number(const number_scan& scan, number_kind result)
{
    const cpp_option_set& options = scan.options();
    if ((result & NUM_IMAGINARY) && options.pedantic)
        report_pedantic(scan, "imaginary constants are a TOV extension");
    // When pedantic mode is on but the language has binary literals, the second branch can still
    // give the compatibility warning.
    if (scan.radix == 2) {
        if (options.pedantic && !options.binary_literals)
            report_pedantic(scan, options.is_cxx ? "binary constants are a C++14 feature or TOV extension"
                                                 : "binary constants are a C2X feature or TOV extension");
        else if (options.warn_c11_c2x > 0)
            cpp_report_warning_with_line(scan.engine, CPP_WARN_C11_C2X_COMPAT, scan.location, 0,
                                         "binary constants are a C2X feature");
    }
    return result | radix_flag(scan.radix);
}

}  // namespace

number_kind cpp_number_kind(cpp_engine* engine, const pp_token* token, const unsigned char** user_suffix,
                            location_t location)
{
    // Cleared before any return, so a non-null result means a user-defined suffix was found in
    // this call. A null user_suffix is accepted throughout.
    if (user_suffix)
        *user_suffix = nullptr;
    const unsigned char* text = token->value.literal.text;
    const std::size_t length = token->value.literal.length;
    // A single character has no prefix or suffix to examine. This also makes a lone 0 decimal
    // rather than octal, and lets read_radix look at the character after a leading 0.
    if (length == 1)
        return NUM_INTEGER | NUM_SMALL | NUM_DECIMAL;

    number_scan scan{engine, location, text + length, text, 10, 0, false, false, float_state::none};
    if (!read_radix(scan) || !scan_digits(scan))
        return NUM_INVALID;
    // Catches a separator right before the suffix or the end, as in 12'u; the exponent's digits
    // are checked in scan_exponent.
    if (scan.seen_separator && scan.state != float_state::after_exponent)
        return report_invalid(scan, "digit separator outside digit sequence");

    // Fixed-point numbers need neither a point nor an exponent.
    if (scan.radix != 16 && scan.state == float_state::none) {
        // A trial run: any answer other than a fixed-point one is discarded, and the suffix is
        // read again on the regular path.
        const number_kind fixed = cpp_float_suffix_kind(engine, scan.cursor, scan.limit - scan.cursor);
        if (fixed & (NUM_FRACT | NUM_ACCUM)) {
            // A leading 0 means nothing in a fixed-point number, so 010k is ten, and 09k does not
            // meet the octal digit check.
            if (scan.radix == 8)
                scan.radix = 10;
            if (engine->options.pedantic)
                report_pedantic(scan, "fixed-point constants are a TOV extension");
            return finish_number(scan, fixed | NUM_FLOATING);
        }
    }

    // Must come before the digit check, or 09.5 would be refused for its 9.
    if (scan.state != float_state::none && scan.radix == 8)
        scan.radix = 10;
    // Only octal and binary can fail, since a decimal scan takes no digit above 9 and a
    // hexadecimal one none above 15. The largest digit is named, not the first bad one: 0189
    // reports 9.
    if (scan.max_digit >= scan.radix) {
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0,
                             scan.radix == 2 ? "invalid digit \"%c\" in binary constant"
                                             : "invalid digit \"%c\" in octal constant",
                             int('0' + scan.max_digit));
        return NUM_INVALID;
    }
    const number_kind result =
        scan.state != float_state::none ? classify_floating(scan, user_suffix) : classify_integer(scan, user_suffix);
    // An invalid number has already been reported, so it skips the closing remarks and gets no
    // radix flag.
    return result == NUM_INVALID ? NUM_INVALID : finish_number(scan, result);
}
