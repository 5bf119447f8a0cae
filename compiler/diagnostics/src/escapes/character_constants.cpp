// Values of character constants: narrow constants fold their bytes into an
// int, wide ones take their last character in the target byte order.

#include <cstdlib>

#include "diagnostics/charset_conversion.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"

namespace {

// Turns a character constant token into its integer value, the number of characters seen and its
// signedness. The token is first converted to execution-charset bytes that include a terminator;
// narrow_constant then folds all the bytes together, while wide_constant rebuilds just the last
// character from its units. Both pass the result through extend, so the upper bits of the 32-bit
// value agree with the signedness reported. An empty or unconvertible constant yields zeros.
struct constant_value {
    uint32_t value;
    unsigned seen;
    int is_unsigned;
};

// A shift by 32 would be undefined, so widths from 32 up get the full mask.
uint32_t low_bits_mask(unsigned width) { return width < 32 ? (uint32_t{1} << width) - 1 : ~uint32_t{0}; }

// Truncates to width bits, zero-extended when unsigned or the top bit is
// clear, else sign-extended.
uint32_t extend(uint32_t value, unsigned width, bool is_unsigned)
{
    if (width == 0 || width >= 32)
        return value;
    const uint32_t mask = low_bits_mask(width);
    if (is_unsigned || !(value & (uint32_t{1} << (width - 1))))
        return value & mask;
    // Setting the bits above the width sign-extends: 0xE9 at width 8 becomes 0xFFFFFFE9.
    return value | ~mask;
}

// Length of the spelling with nothing between the quotes: 2 for '', 4 for u8'' and 3 for a
// one-letter prefix as in L''.
size_t empty_constant_length(cpp_token_kind kind)
{
    switch (kind) {
    case CPP_CHAR:
        return 2;
    case CPP_UTF8CHAR:
        return 4;
    default:
        return 3;
    }
}

constant_value narrow_constant(cpp_engine* engine, const counted_string& text, cpp_token_kind kind)
{
    const cpp_option_set& options = engine->options;
    unsigned width = static_cast<unsigned>(options.char_precision);
    const uint32_t mask = low_bits_mask(width);
    uint32_t value = 0;
    const unsigned bytes = text.length - 1;  // without the NUL
    for (unsigned i = 0; i < bytes; i++) {
        const uint32_t byte = text.text[i] & mask;
        // Earlier bytes move up, so 'ab' with 8-bit chars gives 0x6162. Once 32 bits are full the
        // oldest bytes drop out, and 'abcde' keeps 0x62636465.
        value = width < 32 ? (value << width) | byte : byte;
    }

    unsigned seen = bytes;
    bool is_unsigned;
    if (kind == CPP_UTF8CHAR) {
        if (seen > 1)
            cpp_report(engine, CPP_LEVEL_ERROR, "character constant too long for its type");
        // With seen at 1 and width still that of a char, extend keeps the last byte only.
        seen = 1;
        is_unsigned = options.unsigned_utf8_char;
    } else {
        // How many chars fit in an int, for example 32 / 8 = 4; the count reported is capped at
        // this.
        const unsigned max = width ? static_cast<unsigned>(options.int_precision) / width : 1;
        if (seen > max) {
            cpp_report(engine, CPP_LEVEL_WARNING, "character constant too long for its type");
            seen = max;
        } else if (seen > 1 && options.warn_multichar) {
            cpp_report_warning(engine, CPP_WARN_MULTICHAR, "multi-character character constant");
        }
        if (seen > 1) {
            // Several characters make a signed value of int width, whereas a single one keeps the
            // char width and signedness.
            is_unsigned = false;
            width = static_cast<unsigned>(options.int_precision);
        } else {
            is_unsigned = options.unsigned_char;
        }
    }
    return {extend(value, width, is_unsigned), seen, is_unsigned};
}

constant_value wide_constant(cpp_engine* engine, const counted_string& text, cpp_token_kind kind)
{
    const cpp_option_set& options = engine->options;
    const unsigned char_bits = static_cast<unsigned>(options.char_precision);
    const charset_converter* converter = converter_for_token_kind(engine, kind);
    const unsigned width = converter->width > 0 ? static_cast<unsigned>(converter->width) : char_bits;
    // Number of bytes per character: 4 for a 32-bit type with 8-bit chars.
    const unsigned units = char_bits && width >= char_bits ? width / char_bits : 1;
    // Nothing but the terminator is present, so there is no last character to read.
    if (text.length <= units)
        return {0, 0, 0};

    // The final units bytes are the terminator; the last character lies just before them.
    const unsigned char* last = text.text + text.length - 2 * units;
    const uint32_t unit_mask = low_bits_mask(char_bits);
    uint32_t value = 0;
    for (unsigned i = 0; i < units; i++) {
        // Bytes are taken most significant first. Little-endian AC 20 is read as 0x20, then 0xAC,
        // giving 0x20AC.
        const unsigned char byte = options.big_endian ? last[i] : last[units - 1 - i];
        value = char_bits < 32 ? (value << char_bits) | (byte & unit_mask) : byte;
    }

    if (text.length > 2 * units) {
        const bool too_long_is_error =
            options.is_cxx && (kind == CPP_CHAR16 || kind == CPP_CHAR32 || (kind == CPP_WCHAR && options.size_suffix));
        cpp_report(engine, too_long_is_error ? CPP_LEVEL_ERROR : CPP_LEVEL_WARNING,
                   "character constant too long for its type");
    }
    const bool is_unsigned = kind == CPP_CHAR16 || kind == CPP_CHAR32 || options.unsigned_wchar;
    return {extend(value, width, is_unsigned), 1, is_unsigned};
}

}  // namespace

uint32_t cpp_interpret_char_constant(cpp_engine* engine, const counted_string* token, cpp_token_kind kind,
                                     unsigned* characters_seen, int* is_unsigned)
{
    // The zeros are what the output parameters receive when the constant is empty or its
    // conversion fails.
    constant_value result{0, 0, 0};
    counted_string text{0, nullptr};
    if (token->length <= empty_constant_length(kind)) {
        cpp_report(engine, CPP_LEVEL_ERROR, "empty character constant");
    } else if (cpp_interpret_string_1(engine, token, 1, &text, kind, nullptr, nullptr)) {
        result = kind == CPP_CHAR || kind == CPP_UTF8CHAR ? narrow_constant(engine, text, kind)
                                                          : wide_constant(engine, text, kind);
    }
    // The converted text is owned here; after an empty constant the pointer is still null, which
    // free accepts.
    std::free(const_cast<unsigned char*>(text.text));
    *characters_seen = result.seen;
    *is_unsigned = result.is_unsigned;
    return result.value;
}
