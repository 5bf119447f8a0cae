// Double-word arithmetic at the target precision: two 64-bit words, so the
// results are the same whatever the host's integer widths are.

#include "expressions/integer_ops.h"

namespace {

constexpr std::uint64_t WORD_BITS = 64;
constexpr std::uint64_t FULL_BITS = 2 * WORD_BITS;
constexpr std::uint64_t ALL_ONES = ~std::uint64_t(0);

bool same_bits(const pp_integer& a, const pp_integer& b) { return a.high == b.high && a.low == b.low; }

bool bit_is_set(const pp_integer& value, std::uint64_t bit)
{
    // Bits past the two words read as zero, which also keeps the shifts below within a word.
    if (bit >= FULL_BITS)
        return false;
    if (bit >= WORD_BITS)
        return (value.high >> (bit - WORD_BITS)) & 1;
    return (value.low >> bit) & 1;
}

// All bits below the precision set.
pp_integer all_ones(std::uint64_t precision, bool is_unsigned)
{
    return pp_trim({ALL_ONES, ALL_ONES, is_unsigned, false}, precision);
}

// Shifts within the full 128 bits, filling with zeros (count < 128).
pp_integer raw_shift_left(pp_integer value, std::uint64_t count)
{
    if (count >= WORD_BITS) {
        value.high = value.low << (count - WORD_BITS);
        value.low = 0;
    } else if (count != 0) {
        // A zero count must not get here, since the opposite shift would then be by 64, which is
        // undefined for a 64-bit word.
        value.high = (value.high << count) | (value.low >> (WORD_BITS - count));
        value.low <<= count;
    }
    return value;
}

pp_integer raw_shift_right(pp_integer value, std::uint64_t count)
{
    if (count >= WORD_BITS) {
        value.low = value.high >> (count - WORD_BITS);
        value.high = 0;
    } else if (count != 0) {
        // The bits that leave the high word enter the top of the low one; a zero count is kept out
        // for the same reason as in the left shift.
        value.low = (value.low >> count) | (value.high << (WORD_BITS - count));
        value.high >>= count;
    }
    return value;
}

// Compares the bare bits and ignores the signedness flags, so callers deal with signs first.
bool unsigned_less(const pp_integer& a, const pp_integer& b)
{
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

// a - b within the full 128 bits.
pp_integer raw_subtract(pp_integer a, const pp_integer& b)
{
    // Must be taken before the low word changes. With high 1 and low 0, minus 1, the low word
    // wraps to all ones and the borrow brings the high word to 0.
    const std::uint64_t borrow = a.low < b.low;
    a.low -= b.low;
    a.high = a.high - b.high - borrow;
    return a;
}

// The exact 128-bit product of two words.
pp_integer word_product(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffu;
    const std::uint64_t a_low = a & mask, a_high = a >> 32;
    const std::uint64_t b_low = b & mask, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t low_high = a_low * b_high;
    // The sum of three values below 2^32 fits easily in 64 bits. Its lower half becomes the upper
    // half of the low word and the rest carries into the high word. For 2^32 times 2^32 only the
    // product of the high halves is nonzero, giving high 1 and low 0.
    const std::uint64_t middle = (low_low >> 32) + (high_low & mask) + (low_high & mask);
    pp_integer product{};
    product.low = (low_low & mask) | (middle << 32);
    product.high = a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32);
    return product;
}

// The shift distance of a count and whether it reverses the direction; a
// count with a nonzero upper word is as large as possible.
std::uint64_t shift_distance(pp_integer count, std::uint64_t precision, bool* reversed)
{
    *reversed = pp_is_negative(count, precision);
    // A signed count of -1 becomes distance 1 the other way. The most negative count negates to
    // its own bits, which still read as a very large distance.
    if (*reversed)
        count = pp_negate(count, precision);
    return count.high != 0 ? ALL_ONES : count.low;
}

pp_integer shift_right_by(const pp_integer& value, std::uint64_t count, std::uint64_t precision)
{
    const bool fill = pp_is_negative(value, precision);
    pp_integer result{0, 0, value.is_unsigned, false};
    // Every value bit is shifted out, leaving -1 for a negative value and 0 otherwise. This also
    // keeps the count within what the raw shift accepts.
    if (count >= precision) {
        if (fill)
            result = all_ones(precision, value.is_unsigned);
        return result;
    }
    result = raw_shift_right(value, count);
    if (fill) {
        // The raw shift brought in zeros, so the vacated top bits are set for a negative value. At
        // precision 8, 0xF0 (-16) shifted by 2 gives 0x3C; kept is 0x3F, the bits added are 0xC0,
        // and the result is 0xFC (-4).
        const pp_integer kept = all_ones(precision - count, value.is_unsigned);
        const pp_integer sign_bits = all_ones(precision, value.is_unsigned);
        result.high |= sign_bits.high & ~kept.high;
        result.low |= sign_bits.low & ~kept.low;
    }
    result.overflowed = false;
    return pp_trim(result, precision);
}

pp_integer shift_left_by(const pp_integer& value, std::uint64_t count, std::uint64_t precision)
{
    pp_integer result{0, 0, value.is_unsigned, false};
    if (count >= precision) {
        // A signed value other than zero has lost all its bits; unsigned values just wrap.
        result.overflowed = !value.is_unsigned && !pp_is_zero(value);
        return result;
    }
    result = pp_trim(raw_shift_left(value, count), precision);
    result.overflowed = false;
    if (!value.is_unsigned) {
        // Shifting back must restore the value, sign included. At precision 8, 0x40 shifted by 1
        // gives 0x80, which comes back as 0xC0, so it overflowed; 0xC0 (-64) also gives 0x80 but
        // comes back unchanged.
        const pp_integer back = shift_right_by(result, count, precision);
        result.overflowed = !same_bits(back, value);
    }
    return result;
}

// Makes the operands of a signed "*", "/" or "%" non-negative; returns
// whether each one was negative.
void make_magnitudes(pp_integer* left, pp_integer* right, std::uint64_t precision, bool* left_negative,
                     bool* right_negative)
{
    *left_negative = *right_negative = false;
    // One unsigned operand makes the whole operation unsigned, so a negative operand's bits are
    // then taken as a large positive number.
    if (left->is_unsigned || right->is_unsigned)
        return;
    *left_negative = pp_is_negative(*left, precision);
    *right_negative = pp_is_negative(*right, precision);
    // The most negative value keeps its bits here, and those are its right magnitude when read as
    // unsigned: 0x80 at precision 8 stands for 128.
    if (*left_negative)
        *left = pp_negate(*left, precision);
    if (*right_negative)
        *right = pp_negate(*right, precision);
}

// Unsigned long division of magnitudes; the divisor is not zero.
void divide_magnitudes(const pp_integer& dividend, const pp_integer& divisor, pp_integer* quotient,
                       pp_integer* remainder)
{
    *quotient = {0, 0, false, false};
    *remainder = {0, 0, false, false};
    // Brings down one dividend bit at a time from the top and subtracts the divisor wherever it
    // fits. For 7 / 2 the last three steps see 1, 3 and 3, which sets quotient bits 0, 1 and 1 and
    // leaves quotient 3, remainder 1.
    for (std::uint64_t bit = FULL_BITS; bit-- > 0;) {
        *remainder = raw_shift_left(*remainder, 1);
        remainder->low |= bit_is_set(dividend, bit);
        if (!unsigned_less(*remainder, divisor)) {
            *remainder = raw_subtract(*remainder, divisor);
            if (bit >= WORD_BITS)
                quotient->high |= std::uint64_t(1) << (bit - WORD_BITS);
            else
                quotient->low |= std::uint64_t(1) << bit;
        }
    }
}

}  // namespace

pp_integer pp_trim(pp_integer value, std::uint64_t precision)
{
    if (precision >= FULL_BITS)
        return value;
    if (precision > WORD_BITS) {
        // At precision 65 the mask is 1, so a single bit of the high word is kept.
        value.high &= ALL_ONES >> (FULL_BITS - precision);
    } else {
        value.high = 0;
        // At exactly 64 the low word is kept whole; shifting by 64 to build the mask would be
        // undefined.
        if (precision < WORD_BITS)
            value.low &= (std::uint64_t(1) << precision) - 1;
    }
    return value;
}

bool pp_is_zero(const pp_integer& value) { return value.high == 0 && value.low == 0; }

// Negative values are held in two's complement within the precision, with zeros above it, so the
// sign is the top bit of the precision and not of the words. At precision 8 a signed 0x80 is
// negative, while an unsigned one is not.
bool pp_is_negative(const pp_integer& value, std::uint64_t precision)
{
    return !value.is_unsigned && precision != 0 && bit_is_set(value, precision - 1);
}

pp_integer pp_from_bool(bool truth) { return {0, truth ? 1u : 0u, false, false}; }

// Fills the bits above the precision with ones for a negative value. The result is no longer
// trimmed to that precision, so it must be trimmed to the wider one before other operations use
// it.
pp_integer pp_integer_sign_extend(pp_integer value, std::uint64_t precision)
{
    if (!pp_is_negative(value, precision) || precision >= FULL_BITS)
        return value;
    const pp_integer kept = all_ones(precision, value.is_unsigned);
    value.high |= ~kept.high;
    value.low |= ~kept.low;
    return value;
}

pp_integer pp_negate(pp_integer value, std::uint64_t precision)
{
    const pp_integer original = value;
    value.low = ~value.low + 1;
    // The low word is zero after the negation only if it was zero before, and then the added 1
    // carries into the high word.
    value.high = ~value.high + (value.low == 0);
    value = pp_trim(value, precision);
    // Only zero and the most negative value are their own negation, and just the latter overflows:
    // at precision 8, -128 has no positive counterpart.
    value.overflowed = !value.is_unsigned && !pp_is_zero(original) && same_bits(value, original);
    return value;
}

pp_integer pp_complement(pp_integer value, std::uint64_t precision)
{
    value.high = ~value.high;
    value.low = ~value.low;
    // The inversion also set the bits above the precision, which must be zero.
    value = pp_trim(value, precision);
    value.overflowed = false;
    return value;
}

pp_integer pp_logical_not(const pp_integer& value) { return pp_from_bool(pp_is_zero(value)); }

pp_integer pp_add(const pp_integer& left, const pp_integer& right, std::uint64_t precision)
{
    pp_integer result{};
    result.low = left.low + right.low;
    // A wrapped sum is smaller than either addend, which reveals the carry.
    result.high = left.high + right.high + (result.low < left.low);
    result = pp_trim(result, precision);
    result.is_unsigned = left.is_unsigned || right.is_unsigned;
    if (!result.is_unsigned) {
        // Signed addition overflows only if both operands have one sign and the result the other:
        // at precision 8, 0x7F + 1 gives 0x80, which reads as negative.
        const bool left_negative = pp_is_negative(left, precision);
        result.overflowed =
            left_negative == pp_is_negative(right, precision) && pp_is_negative(result, precision) != left_negative;
    }
    return result;
}

pp_integer pp_subtract(const pp_integer& left, const pp_integer& right, std::uint64_t precision)
{
    pp_integer result = pp_trim(raw_subtract(left, right), precision);
    // The difference starts as a copy of the left operand, so its flags must be set anew.
    result.overflowed = false;
    result.is_unsigned = left.is_unsigned || right.is_unsigned;
    if (!result.is_unsigned) {
        // Here only operands of different signs can overflow: at precision 8, 0x80 - 1 gives 0x7F,
        // a positive result from a negative left operand.
        const bool left_negative = pp_is_negative(left, precision);
        result.overflowed =
            left_negative != pp_is_negative(right, precision) && pp_is_negative(result, precision) != left_negative;
    }
    return result;
}

pp_integer pp_multiply(pp_integer left, pp_integer right, std::uint64_t precision)
{
    const bool is_unsigned = left.is_unsigned || right.is_unsigned;
    bool left_negative, right_negative;
    make_magnitudes(&left, &right, precision, &left_negative, &right_negative);
    const bool negative = left_negative != right_negative;

    // The product of the two high words starts at bit 128, so it fits only if one of them is zero.
    bool overflow = left.high != 0 && right.high != 0;
    pp_integer product = word_product(left.low, right.low);
    // Cross products weigh 2^64: their low words add into the high word of the result, and
    // anything in their own high words lies beyond 128 bits.
    const pp_integer cross_left = word_product(left.high, right.low);
    const pp_integer cross_right = word_product(left.low, right.high);
    overflow |= cross_left.high != 0 || cross_right.high != 0;
    const std::uint64_t high = product.high + cross_left.low;
    // A sum smaller than its addend has wrapped; both additions are checked separately.
    overflow |= high < product.high;
    product.high = high + cross_right.low;
    overflow |= product.high < high;
    const pp_integer trimmed = pp_trim(product, precision);
    overflow |= !same_bits(trimmed, product);

    pp_integer result = trimmed;
    result.is_unsigned = is_unsigned;
    // The sign goes back on last, and the result's sign bit is then compared with it. At precision
    // 8, 16 * 8 gives 0x80, which reads as negative and so overflows, while -16 * 8 gives the same
    // bits and is a valid -128.
    if (negative)
        result = pp_negate(result, precision);
    // Unsigned arithmetic wraps by definition.
    result.overflowed =
        !is_unsigned && (overflow || (pp_is_negative(result, precision) != negative && !pp_is_zero(result)));
    return result;
}

pp_integer pp_divide(pp_integer left, pp_integer right, std::uint64_t precision)
{
    const bool is_unsigned = left.is_unsigned || right.is_unsigned;
    bool left_negative, right_negative;
    make_magnitudes(&left, &right, precision, &left_negative, &right_negative);
    pp_integer quotient, remainder;
    divide_magnitudes(left, right, &quotient, &remainder);
    const bool negative = left_negative != right_negative;
    quotient.is_unsigned = is_unsigned;
    // Dividing magnitudes and then restoring the sign rounds toward zero: -7 / 2 is -3.
    if (negative)
        quotient = pp_negate(quotient, precision);
    // Signed division overflows only for the most negative value over -1: at precision 8 the
    // quotient 0x80 should be positive but reads as negative. A zero quotient is exempt, as in -1
    // / 2, where the signs differ but 0 has no sign.
    quotient.overflowed = !is_unsigned && pp_is_negative(quotient, precision) != negative && !pp_is_zero(quotient);
    return quotient;
}

pp_integer pp_remainder(pp_integer left, pp_integer right, std::uint64_t precision)
{
    const bool is_unsigned = left.is_unsigned || right.is_unsigned;
    bool left_negative, right_negative;
    make_magnitudes(&left, &right, precision, &left_negative, &right_negative);
    pp_integer quotient, remainder;
    divide_magnitudes(left, right, &quotient, &remainder);
    remainder.is_unsigned = is_unsigned;
    // The remainder takes the sign of the left operand alone, in step with the rounding toward
    // zero: -7 % 2 is -1 and 7 % -2 is 1.
    if (left_negative)
        remainder = pp_negate(remainder, precision);
    remainder.overflowed = false;
    return remainder;
}

pp_integer pp_shift_left(const pp_integer& value, const pp_integer& count, std::uint64_t precision)
{
    bool reversed;
    // The count is judged by its own signedness, while the result keeps that of the shifted value.
    const std::uint64_t distance = shift_distance(count, precision, &reversed);
    return reversed ? shift_right_by(value, distance, precision) : shift_left_by(value, distance, precision);
}

pp_integer pp_shift_right(const pp_integer& value, const pp_integer& count, std::uint64_t precision)
{
    bool reversed;
    const std::uint64_t distance = shift_distance(count, precision, &reversed);
    return reversed ? shift_left_by(value, distance, precision) : shift_right_by(value, distance, precision);
}

pp_integer pp_compare(const pp_integer& left, const pp_integer& right, pp_comparison comparison,
                      std::uint64_t precision)
{
    if (comparison == pp_comparison::equal)
        return pp_from_bool(same_bits(left, right));
    if (comparison == pp_comparison::not_equal)
        return pp_from_bool(!same_bits(left, right));
    bool less;
    const bool left_negative = pp_is_negative(left, precision);
    // With different signs the negative operand is the lesser. Otherwise comparing the bits is
    // right even for two negatives, as 0xFE (-2) is below 0xFF (-1). If either operand is
    // unsigned, a -1 compares as the largest value.
    if (!left.is_unsigned && !right.is_unsigned && left_negative != pp_is_negative(right, precision))
        less = left_negative;
    else
        less = unsigned_less(left, right);
    const bool equal = same_bits(left, right);
    switch (comparison) {
    case pp_comparison::less:
        return pp_from_bool(less);
    case pp_comparison::greater:
        return pp_from_bool(!less && !equal);
    case pp_comparison::less_equal:
        return pp_from_bool(less || equal);
    // Only greater_equal gets here, since both equality tests have returned above.
    default:
        return pp_from_bool(!less);
    }
}

pp_integer pp_bitwise(const pp_integer& left, const pp_integer& right, pp_bitwise_op op)
{
    // No trimming is needed, because trimmed operands cannot give bits above the precision.
    pp_integer result{0, 0, left.is_unsigned || right.is_unsigned, false};
    switch (op) {
    case pp_bitwise_op::and_op:
        result.high = left.high & right.high;
        result.low = left.low & right.low;
        break;
    case pp_bitwise_op::or_op:
        result.high = left.high | right.high;
        result.low = left.low | right.low;
        break;
    case pp_bitwise_op::xor_op:
        result.high = left.high ^ right.high;
        result.low = left.low ^ right.low;
        break;
    }
    return result;
}
