// Universal character names: \u and \U with a fixed number of hexadecimal
// digits, the delimited \u{...}, and \N{...} by Unicode name, checked for
// validity in literals and identifiers.

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "diagnostics/substring_locations.h"
#include "diagnostics/unicode_names.h"
#include "support/char_classes.h"

namespace {

constexpr uint32_t NO_CHARACTER = 0xFFFFFFFF;
constexpr uint32_t OVERFLOW_BIT = 0x80000000;

// The bytes of one escape as they are read; base is the backslash.
struct ucn_reader {
    // Kept so that messages can quote the escape from its backslash up to the current position.
    const unsigned char* base;
    const unsigned char* p;
    const unsigned char* limit;
    location_pair* range;
    string_location_reader* reader;

    bool at(unsigned char c) const { return p < limit && *p == c; }
    void advance()
    {
        p++;
        // The location reader moves one step per byte, so the range grows to cover what has been
        // read.
        if (reader && range)
            range->finish = reader->next().finish;
    }
    int length() const { return static_cast<int>(p - base); }
};

// Accepts more than proper names contain, such as lower case and underscores, so that a misspelt
// name is read whole and can be looked up loosely for a suggestion.
bool is_name_char(unsigned char c) { return is_idchar(c) || c == ' ' || c == '-'; }

void warn_about_ucns(cpp_engine* engine, unsigned char letter, int identifier_position)
{
    const cpp_option_set& options = engine->options;
    if (!options.is_cxx && !options.is_c99)
        cpp_report(engine, CPP_LEVEL_WARNING, "universal character names are only valid in C++ and C99");
    else if (!options.is_cxx && options.warn_c90_c99 > 0)
        cpp_report(engine, CPP_LEVEL_WARNING, "C99's universal character names are incompatible with C90");
    else if (options.warn_traditional && identifier_position == IN_LITERAL)
        cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "the meaning of '\\%c' is different in traditional C",
                           static_cast<int>(letter));
}

// With reported, an error has been issued and the value is a replacement that skips checked_value.
// With separate_tokens no value is set.
enum class name_result {
    found,
    separate_tokens,
    reported
};

// The character named between the braces; in.p is after the {.
name_result read_named_character(cpp_engine* engine, ucn_reader& in, int identifier_position, uint32_t* value)
{
    const cpp_option_set& options = engine->options;
    const unsigned char* name = in.p;
    bool strict = true;
    while (in.p < in.limit && is_name_char(*in.p)) {
        // Unicode names have neither lower-case letters nor underscores, so such a spelling cannot
        // match exactly.
        if ((*in.p >= 'a' && *in.p <= 'z') || *in.p == '_')
            strict = false;
        in.advance();
    }
    const int length = static_cast<int>(in.p - name);
    const auto* text = reinterpret_cast<const char*>(name);

    if (!in.at('}')) {
        if (identifier_position) {
            cpp_report_warning(engine, CPP_WARN_UNICODE,
                               "'\\N{' not terminated with '}' after %.*s; treating it as separate tokens", in.length(),
                               in.base);
            return name_result::separate_tokens;
        }
        cpp_report(engine, CPP_LEVEL_ERROR, "'\\N{' not terminated with '}' after %.*s", in.length(), in.base);
        *value = 1;
        return name_result::reported;
    }
    if (length == 0) {
        if (identifier_position) {
            cpp_report_warning(engine, CPP_WARN_UNICODE,
                               "empty named universal character escape sequence; treating it as separate tokens");
            return name_result::separate_tokens;
        }
        cpp_report(engine, CPP_LEVEL_ERROR, "empty named universal character escape sequence");
        // Consumes the brace, so the literal continues after \N{} instead of showing a stray }.
        in.advance();
        *value = 0x40;
        return name_result::reported;
    }

    // A name that is not strict in an identifier ends up as separate tokens, so it gets no
    // complaint about the language version.
    if ((!identifier_position || strict) && !options.delimited_escapes && options.pedantic)
        cpp_report(engine, CPP_LEVEL_PEDWARN, "named universal character escapes are only valid in C++23");
    uint32_t code = NO_CHARACTER;
    if (strict && static_cast<size_t>(length) <= UNICODE_NAME_MAX_LENGTH)
        code = unicode_name_lookup(text, length, unicode_name_tree_root(), nullptr);
    if (code == NO_CHARACTER) {
        // An identifier gets the hard error just when delimited escapes are enabled and the
        // spelling is strict; otherwise the text is left to be read as separate tokens.
        const bool as_tokens = identifier_position && (!options.delimited_escapes || !strict);
        const bool issued =
            as_tokens
                ? cpp_report_warning(engine, CPP_WARN_UNICODE,
                                     "\\N{%.*s} is not a valid universal character; treating it as "
                                     "separate tokens",
                                     length, text)
                : cpp_report(engine, CPP_LEVEL_ERROR, "\\N{%.*s} is not a valid universal character", length, text);
        char proper[UNICODE_NAME_MAX_LENGTH + 1];
        const uint32_t loose = _cpp_uname2c_uax44_lm2(text, length, proper);
        // The hint belongs to the message before it, so it is left out when that message was
        // suppressed.
        if (loose != NO_CHARACTER && issued) {
            cpp_report(engine, CPP_LEVEL_NOTE, "did you mean \\N{%s}?", proper);
            // Continues with the suggested character: \N{latin small letter a} is an error but
            // still yields 0x61 for the checks that follow.
            code = loose;
        } else {
            // The replacement lies above 0x9F and outside the surrogates, so in a literal
            // checked_value adds no second error.
            code = 0xC0;
        }
        if (as_tokens)
            return name_result::separate_tokens;
    }
    in.advance();
    *value = code;
    return name_result::found;
}

// Hexadecimal digits and, for \u{, the closing brace. reported: an error
// gave the replacement value.
name_result read_hex_digits(cpp_engine* engine, ucn_reader& in, int identifier_position, bool delimited, int required,
                            uint32_t* value)
{
    uint32_t n = 0;
    int digits = 0, significant = 0;
    while (in.p < in.limit && hex_digit_p(*in.p) && (delimited || digits < required)) {
        const unsigned digit = hex_value(*in.p);
        if (n || digit)
            significant++;
        if (significant > 8)
            n |= OVERFLOW_BIT;
        n = (n << 4) | digit | (n & OVERFLOW_BIT);
        digits++;
        in.advance();
    }

    bool complete = digits == required;
    if (delimited && in.at('}')) {
        if (digits == 0) {
            if (identifier_position) {
                cpp_report_warning(engine, CPP_WARN_UNICODE,
                                   "empty delimited escape sequence; treating it as separate tokens");
                return name_result::separate_tokens;
            }
            cpp_report(engine, CPP_LEVEL_ERROR, "empty delimited escape sequence");
            in.advance();
            *value = 1;
            return name_result::reported;
        }
        if (!engine->options.delimited_escapes && engine->options.pedantic)
            cpp_report(engine, CPP_LEVEL_PEDWARN, "delimited escape sequences are only valid in C++23");
        in.advance();
        complete = true;
    } else if (delimited) {
        complete = false;
    }

    if (!complete) {
        // A fixed-length escape that is too short in an identifier is given up without a message;
        // just the delimited form warns.
        if (identifier_position) {
            if (delimited)
                cpp_report_warning(engine, CPP_WARN_UNICODE,
                                   "'\\u{' not terminated with '}' after %.*s; treating it as separate tokens",
                                   in.length(), in.base);
            return name_result::separate_tokens;
        }
        if (delimited)
            cpp_report(engine, CPP_LEVEL_ERROR, "'\\u{' not terminated with '}' after %.*s", in.length(), in.base);
        else
            cpp_report(engine, CPP_LEVEL_ERROR, "incomplete universal character name %.*s", in.length(), in.base);
        *value = 1;
        return name_result::reported;
    }
    *value = n;
    return name_result::found;
}

// The checks of a complete escape's value; returns the value to use.
uint32_t checked_value(cpp_engine* engine, const ucn_reader& in, int identifier_position, normalization_state* state,
                       uint32_t v)
{
    // Not const, because the warning about $ is switched off after its first use.
    cpp_option_set& options = engine->options;
    const int length = in.length();
    if ((v < 0xA0 && !options.is_cxx && v != 0x24 && v != 0x40 && v != 0x60) || (v & OVERFLOW_BIT) ||
        (v >= 0xD800 && v <= 0xDFFF)) {
        cpp_report(engine, CPP_LEVEL_ERROR, "%.*s is not a valid universal character", length, in.base);
        return 1;
    }
    if (identifier_position && v == 0x24 && options.dollars_in_names) {
        if (options.warn_dollars && !engine->skipping) {
            options.warn_dollars = 0;
            cpp_report(engine, CPP_LEVEL_PEDWARN, "'$' in identifier or number");
        }
        // This path returns before char_valid_in_identifier, which is otherwise given the state,
        // so the state is updated by hand.
        state->previous = v;
        state->previous_class = 0;
        return v;
    }
    if (identifier_position) {
        // Values beyond 0x10FFFF count as invalid without asking for their properties. A validity
        // of 2 is an error just at the start of an identifier, and the value is returned even
        // after an error.
        const int validity = v > 0x10FFFF ? 0 : char_valid_in_identifier(engine, v, state);
        if (validity == 0)
            cpp_report(engine, CPP_LEVEL_ERROR, "universal character %.*s is not valid in an identifier", length,
                       in.base);
        else if (validity == 2 && identifier_position == IDENTIFIER_START)
            cpp_report(engine, CPP_LEVEL_ERROR, "universal character %.*s is not valid at the start of an identifier",
                       length, in.base);
        return v;
    }
    if (v > 0x10FFFF && !(options.is_cxx && options.lang <= CPP_LANG_ISO_CXX17))
        cpp_report(engine, CPP_LEVEL_PEDWARN, "%.*s is outside the UCS codespace", length, in.base);
    return v;
}

}  // namespace

// The cursor must stand right after the letter, since the letter and the backslash are read from
// the two bytes before it. It moves only when the result is true. The state is used just for
// identifiers.
bool _cpp_valid_ucn(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                    int identifier_position, normalization_state* state, uint32_t* value, location_pair* range,
                    string_location_reader* reader)
{
    const cpp_option_set& options = engine->options;
    const unsigned char letter = (*cursor)[-1];
    ucn_reader in{*cursor - 2, *cursor, limit, range, reader};
    *value = 0;
    warn_about_ucns(engine, letter, identifier_position);

    int required = 4;
    bool delimited = false;
    name_result result;
    uint32_t v = 0;
    if (letter == 'N') {
        // Strict modes without delimited escapes do not treat \N in an identifier as an escape, so
        // it is declined before anything is consumed.
        if (identifier_position && !options.delimited_escapes && options.iso_strict)
            return false;
        if (!in.at('{')) {
            if (identifier_position)
                return false;
            cpp_report(engine, CPP_LEVEL_ERROR, "'\\N' not followed by '{'");
            result = read_hex_digits(engine, in, identifier_position, false, required, &v);
        } else {
            in.advance();
            result = read_named_character(engine, in, identifier_position, &v);
        }
    } else {
        if (letter == 'u') {
            delimited = in.at('{') && (!identifier_position || options.delimited_escapes || !options.iso_strict);
            if (delimited)
                in.advance();
        } else if (letter == 'U') {
            required = 8;
        } else {
            cpp_report(engine, CPP_LEVEL_ICE, "In _cpp_valid_ucn but not a UCN");
        }
        result = read_hex_digits(engine, in, identifier_position, delimited, required, &v);
    }

    // Reading moved the local copy of the position, so returning here leaves the caller's cursor
    // after the letter.
    if (result == name_result::separate_tokens)
        return false;
    *cursor = in.p;
    *value = result == name_result::found ? checked_value(engine, in, identifier_position, state, v) : v;
    return true;
}
