/*
 * Checks that a text is exactly one JSON value by recursive descent, without building the value.
 * The methods share one position, which moves forward through the text, and each returns false as
 * soon as something is wrong, so the failure passes straight up to the caller. The first error is
 * kept with its byte offset and becomes the result; an empty result means the text was accepted.
 * Strings are also checked for well-formed UTF-8 and for paired surrogate escapes.
 */
#include "strict_json.h"

#include <cstdint>

namespace {

// Bounds the recursion. The outermost value has depth 0, so 257 arrays may be nested if the
// innermost is empty, and anything inside that one is refused.
constexpr int MAX_DEPTH = 256;

class strict_reader {
public:
    // Holds only a view, so the text must outlive the reader.
    explicit strict_reader(std::string_view text) : text_(text) {}

    // Only white space may surround the value: "1 2" gives "text after the value at byte 2", and
    // an empty text gives "missing value at byte 0".
    std::string check()
    {
        skip_space();
        if (value(0)) {
            skip_space();
            if (at_ < text_.size())
                fail("text after the value");
        }
        return error_;
    }

private:
    // Keeps the first message, which is the most precise one, when a caller fails again on the way
    // up. It returns false so that callers can report and leave in one statement.
    bool fail(const char* what)
    {
        if (error_.empty())
            error_ = std::string(what) + " at byte " + std::to_string(at_);
        return false;
    }
    bool more() const { return at_ < text_.size(); }
    // Needs more() to hold. The cast makes bytes from 0x80 up compare as positive numbers.
    unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }
    // Moves only on a match, so alternatives can be tried one after another.
    bool take(char c)
    {
        if (!more() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    void skip_space()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }

    // Expects white space to be skipped already and picks the rule by the first byte alone.
    bool value(int depth)
    {
        if (depth > MAX_DEPTH)
            return fail("nesting too deep");
        if (!more())
            return fail("missing value");
        switch (peek()) {
        case '{':
            return object(depth);
        case '[':
            return array(depth);
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        // Anything else is tried as a number, so a stray byte such as "]" is reported as "bad
        // value".
        default:
            return number();
        }
    }

    // Does not look past the word: "truex" matches here, and the caller then rejects the "x".
    bool word(std::string_view literal)
    {
        if (text_.substr(at_, literal.size()) != literal)
            return fail("bad literal");
        at_ += literal.size();
        return true;
    }

    // Starts on the brace. The empty object is handled before the loop, so a comma must be
    // followed by another key: {"a":1,} fails at byte 7. Keys are not stored, so repeated ones are
    // accepted.
    bool object(int depth)
    {
        ++at_;
        skip_space();
        if (take('}'))
            return true;
        for (;;) {
            if (!more() || peek() != '"')
                return fail("expected a key");
            if (!string())
                return false;
            skip_space();
            if (!take(':'))
                return fail("expected ':'");
            skip_space();
            if (!value(depth + 1))
                return false;
            skip_space();
            if (take('}'))
                return true;
            if (!take(','))
                return fail("expected ',' or '}'");
            skip_space();
        }
    }

    // Works like object(): after a comma a value is required, so "[1,]" fails at byte 3.
    bool array(int depth)
    {
        ++at_;
        skip_space();
        if (take(']'))
            return true;
        for (;;) {
            if (!value(depth + 1))
                return false;
            skip_space();
            if (take(']'))
                return true;
            if (!take(','))
                return fail("expected ',' or ']'");
            skip_space();
        }
    }

    // False if there is not even one digit.
    bool digits()
    {
        const size_t first = at_;
        while (more() && peek() >= '0' && peek() <= '9')
            ++at_;
        return at_ > first;
    }

    bool number()
    {
        take('-');
        // A leading zero must be the whole integer part: "0.5" passes and "01" fails at byte 1.
        if (take('0')) {
            if (more() && peek() >= '0' && peek() <= '9')
                return fail("leading zero");
        } else if (!digits()) {
            return fail("bad value");
        }
        if (take('.') && !digits())
            return fail("bad fraction");
        if (take('e') || take('E')) {
            // Takes at most one sign; in "1e+-2" the minus is left for digits() to refuse.
            if (!take('+'))
                take('-');
            if (!digits())
                return fail("bad exponent");
        }
        return true;
    }

    // Four hexadecimal digits after "\u".
    bool hex_escape(uint32_t* value)
    {
        *value = 0;
        // The position moves after a good digit only, so an error names the bad one. For "00e9"
        // the value goes 0, 0, 14, 233.
        for (int i = 0; i < 4; i++, ++at_) {
            if (!more())
                return fail("short \\u escape");
            const unsigned char c = peek();
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return fail("bad \\u escape");
            *value = *value * 16 + uint32_t(digit);
        }
        return true;
    }

    // Starts on the backslash and ends after the whole escape, including the second half of a
    // surrogate pair.
    bool escape()
    {
        ++at_;
        if (!more())
            return fail("escape at the end");
        const char c = text_[at_++];
        if (c != 'u') {
            for (const char simple : {'"', '\\', '/', 'b', 'f', 'n', 'r', 't'})
                if (c == simple)
                    return true;
            return fail("bad escape");
        }
        uint32_t unit;
        if (!hex_escape(&unit))
            return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return fail("lone low surrogate escape");
        // Outside the surrogates one unit is a complete character.
        if (unit < 0xD800 || unit > 0xDBFF)
            return true;
        uint32_t low;
        if (!take('\\') || !take('u') || !hex_escape(&low) || low < 0xDC00 || low > 0xDFFF)
            return fail("lone high surrogate escape");
        return true;
    }

    // One UTF-8 character that is not ASCII.
    bool utf8_character()
    {
        const unsigned char lead = peek();
        int length;
        uint32_t value;
        // 0xC0 and 0xC1 could only begin overlong forms and bytes above 0xF4 only values beyond
        // Unicode, so they are refused with the stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
        } else {
            return fail("byte that does not begin UTF-8");
        }
        // Must precede the loop, which reads ahead without checking the end.
        if (text_.size() - at_ < size_t(length))
            return fail("UTF-8 cut short");
        for (int i = 1; i < length; i++) {
            const unsigned char next = static_cast<unsigned char>(text_[at_ + i]);
            if ((next & 0xC0) != 0x80)
                return fail("bad UTF-8 continuation byte");
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            value = value << 6 | (next & 0x3F);
        }
        // Indexed by length: the smallest value that needs that many bytes. E0 80 AF decodes to
        // 0x2F, below 0x800, and is refused.
        static const uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < SMALLEST[length])
            return fail("overlong UTF-8");
        if (value >= 0xD800 && value <= 0xDFFF)
            return fail("UTF-8 surrogate");
        if (value > 0x10FFFF)
            return fail("UTF-8 above U+10FFFF");
        // Moved only after all the checks, so an error names the first byte of the character.
        at_ += size_t(length);
        return true;
    }

    // Reads keys and values alike, from the opening quote to just past the closing one.
    bool string()
    {
        ++at_;
        for (;;) {
            if (!more())
                return fail("unterminated string");
            const unsigned char c = peek();
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return fail("control byte in a string");
            } else if (c < 0x80) {
                ++at_;
            } else if (!utf8_character()) {
                return false;
            }
        }
    }

    std::string_view text_;
    // Never goes beyond the size of the text; equal to it means the end.
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

std::string strict_json_error(std::string_view text) { return strict_reader(text).check(); }
