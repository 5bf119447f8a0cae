// Converting an integer number to the engine's double-word value: single
// word arithmetic while the value is far from the word's limit, then the
// double-word path with overflow checks.

#include "diagnostics/cpp_diagnostics.h"
#include "digit_separator.h"
#include "preprocessor/engine.h"
#include "preprocessor/numbers.h"
#include "support/char_classes.h"

namespace {

// Turns the spelling of an integer token into a 128-bit value held as two 64-bit halves. Digits
// are gathered in the low half with plain arithmetic until one more could exceed the precision,
// and from then on every digit goes through a shift-and-add path that reports lost bits. The value
// is kept cut to the target precision, and overflow is remembered over the whole number.
// Signedness is settled last, from the top bit of the finished value.
constexpr unsigned kWordBits = 64;

// Clears the bits at and above the precision.
pp_integer trimmed(pp_integer value, std::uint64_t precision)
{
    if (precision >= 2 * kWordBits)
        return value;
    // The strict comparisons keep both shift counts between 1 and 63, since shifting a 64-bit word
    // by 64 is undefined. At exactly 64 the low word stays whole.
    if (precision > kWordBits) {
        value.high &= (std::uint64_t(1) << (precision - kWordBits)) - 1;
    } else {
        value.high = 0;
        if (precision < kWordBits)
            value.low &= (std::uint64_t(1) << precision) - 1;
    }
    return value;
}

// value << shift (0 < shift < 64); true when bits leave the 128 bits.
bool shift_left(pp_integer* value, unsigned shift)
{
    // The bits about to leave the upper word are read before it is overwritten; a shift of 0 would
    // make this a shift by 64.
    const bool lost = (value->high >> (kWordBits - shift)) != 0;
    value->high = (value->high << shift) | (value->low >> (kWordBits - shift));
    value->low <<= shift;
    return lost;
}

// value += addend; true when a carry leaves the upper word.
bool add(pp_integer* value, std::uint64_t addend_high, std::uint64_t addend_low)
{
    const std::uint64_t low = value->low + addend_low;
    // Unsigned addition wraps, so a sum smaller than an addend means a carry. The upper word is
    // tested twice, as adding the carry can wrap it too.
    const std::uint64_t carry = low < addend_low;
    const std::uint64_t high = value->high + addend_high;
    bool overflow = high < addend_high;
    value->high = high + carry;
    overflow |= value->high < carry;
    value->low = low;
    return overflow;
}

// value = value * base + digit in double words; true on overflow.
bool append_digit(pp_integer* value, unsigned digit, unsigned base, std::uint64_t precision)
{
    const pp_integer old = *value;
    // Octal and decimal both shift by 3. Decimal then adds twice the old value, as 8x + 2x = 10x:
    // 25 gives 200 + 50 = 250.
    const unsigned shift = base == 16 ? 4 : base == 2 ? 1 : 3;
    bool overflow = shift_left(value, shift);
    if (base == 10) {
        pp_integer twice = old;
        overflow |= shift_left(&twice, 1);
        overflow |= add(value, twice.high, twice.low);
    }
    overflow |= add(value, 0, digit);
    // A value that fits 128 bits but not the precision shows up as a change made by the trimming.
    const pp_integer kept = trimmed(*value, precision);
    overflow |= kept.high != value->high || kept.low != value->low;
    *value = kept;
    return overflow;
}

bool top_bit_set(const pp_integer& value, std::uint64_t precision)
{
    if (precision == 0)
        return false;
    const std::uint64_t bit = precision - 1;
    if (bit >= kWordBits)
        return (value.high >> (bit - kWordBits)) & 1;
    return (value.low >> bit) & 1;
}

unsigned digit_base(number_kind kind)
{
    switch (kind & NUM_RADIX_MASK) {
    case NUM_OCTAL:
        return 8;
    case NUM_HEX:
        return 16;
    case NUM_BINARY:
        return 2;
    default:
        return 10;
    }
}

// Number of prefix characters before the digits.
unsigned prefix_length(unsigned base) { return base == 8 ? 1 : base == 10 ? 0 : 2; }

}  // namespace

pp_integer cpp_number_value(cpp_engine* engine, const pp_token* token, number_kind kind)
{
    const cpp_option_set& options = engine->options;
    const unsigned char* p = token->value.literal.text;
    const std::size_t length = token->value.literal.length;
    pp_integer result{0, 0, (kind & NUM_UNSIGNED) != 0, false};
    // A lone character is taken as a decimal digit, so "0" never reaches the prefix skipping
    // below.
    if (length == 1) {
        result.low = p[0] - '0';
        return result;
    }

    const unsigned base = digit_base(kind);
    const unsigned char* end = p + length;
    p += prefix_length(base);
    const unsigned word_bits = options.precision < kWordBits ? unsigned(options.precision) : kWordBits;
    const std::uint64_t word_max = word_bits == kWordBits ? ~std::uint64_t(0) : (std::uint64_t(1) << word_bits) - 1;
    // Below this the next digit still fits a single word.
    std::uint64_t single_word_limit = (word_max - base + 1) / base + 1;
    bool overflow = false;
    for (; p < end; ++p) {
        if (is_digit_separator(engine, *p))
            continue;
        const unsigned digit = hex_value(*p);
        if (digit >= base)
            break;
        // With precision 8 and base 10 the limit is (255 - 9) / 10 + 1 = 25: 24 can take any digit
        // (at most 249), while 25 needs the checked path because 256 would not fit.
        if (result.low < single_word_limit) {
            result.low = result.low * base + digit;
        } else {
            // Once a number has left the fast path it must stay off it, since trimming can make
            // the low word small again.
            single_word_limit = 0;
            overflow |= append_digit(&result, digit, base, options.precision);
        }
    }
    result.overflowed = overflow;

    // With a user-defined suffix the overflow is only recorded in the result, not reported.
    if (overflow && !(kind & NUM_USER_DEFINED)) {
        cpp_report(engine, CPP_LEVEL_PEDWARN, "integer constant is too large for its type");
        return result;
    }
    const bool traditional_directive = options.traditional && engine->in_directive;
    // At precision 8, 200 has bit 7 set and becomes unsigned. Only decimal spellings are reported;
    // 0xC8 changes silently.
    if (!result.is_unsigned && !traditional_directive && top_bit_set(result, options.precision)) {
        result.is_unsigned = true;
        if (base == 10)
            cpp_report(engine, options.is_c99 ? CPP_LEVEL_PEDWARN : CPP_LEVEL_WARNING,
                       "integer constant is so large that it is unsigned");
    }
    return result;
}
