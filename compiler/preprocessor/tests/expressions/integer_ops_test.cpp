/*
 * Checks integer arithmetic on values made of two 64-bit words, with a precision that says how
 * many of the low bits count. Binary operations share one call signature, so tables of cases can
 * pass through expect_cases, which compares both words and both flags. Unary, bitwise and sign
 * extension functions are called directly. Results are expected with zeros above the precision, so
 * a 64-bit -1 has a high word of 0.
 */
#include "expressions/integer_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

using binary_op = std::function<pp_integer(const pp_integer&, const pp_integer&, std::uint64_t)>;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kAllOnes = ~std::uint64_t(0);

// Builds the full two-word pattern, with the high word filled from the sign, and trims it to the
// precision. For -16 at 32 bits this leaves a low word of 0xfffffff0 and a high word of 0.
pp_integer signed_value(std::int64_t n, std::uint64_t precision = 64)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(n);
    return pp_trim({n < 0 ? kAllOnes : 0, bits, false, false}, precision);
}

// Nothing is trimmed here, so the caller must pass words that fit the precision in use. The second
// argument is the high word: unsigned_value(0, 1) is 2^64.
pp_integer unsigned_value(std::uint64_t n, std::uint64_t high = 0) { return {high, n, true, false}; }

struct binary_case {
    const char* name;
    binary_op op;
    pp_integer left;
    pp_integer right;
    std::uint64_t precision;
    // The expected result starts here, as raw words: a negative result is written as its bit
    // pattern within the precision.
    std::uint64_t high;
    std::uint64_t low;
    bool is_unsigned;
    bool overflowed;
};

void expect_cases(const std::vector<binary_case>& cases)
{
    for (const binary_case& c : cases) {
        const pp_integer result = c.op(c.left, c.right, c.precision);
        // The name is added to each check because all rows fail at the same source line.
        EXPECT_EQ(result.high, c.high) << c.name;
        EXPECT_EQ(result.low, c.low) << c.name;
        EXPECT_EQ(result.is_unsigned, c.is_unsigned) << c.name;
        EXPECT_EQ(result.overflowed, c.overflowed) << c.name;
    }
}

const binary_op add = pp_add;
const binary_op subtract = pp_subtract;
const binary_op multiply = [](const pp_integer& l, const pp_integer& r, std::uint64_t p) {
    return pp_multiply(l, r, p);
};
const binary_op divide = [](const pp_integer& l, const pp_integer& r, std::uint64_t p) { return pp_divide(l, r, p); };
const binary_op remainder = [](const pp_integer& l, const pp_integer& r, std::uint64_t p) {
    return pp_remainder(l, r, p);
};
const binary_op shift_left = pp_shift_left;
const binary_op shift_right = pp_shift_right;
binary_op compare(pp_comparison comparison)
{
    // The comparison is captured by value because the returned function outlives this call.
    return [comparison](const pp_integer& l, const pp_integer& r, std::uint64_t p) {
        return pp_compare(l, r, comparison, p);
    };
}

TEST(IntegerOps, AdditionAndSubtraction)
{
    // An overflow sets the flag but keeps the wrapped bits, so max + 1 gives 2^63. One unsigned
    // operand makes the result unsigned, and then wrapping is no overflow, as in 1u + -1, which is
    // 0. -1 - max is exactly the lowest value and fits. At 128 bits the carry moves into the high
    // word.
    expect_cases({
        {"max + 1", add, signed_value(kMax), signed_value(1), 64, 0, 1ull << 63, false, true},
        {"-1 + 1", add, signed_value(-1), signed_value(1), 64, 0, 0, false, false},
        {"1u + -1", add, unsigned_value(1), signed_value(-1), 64, 0, 0, true, false},
        {"32-bit max + 1", add, signed_value(0x7fffffff, 32), signed_value(1, 32), 32, 0, 0x80000000u, false, true},
        {"128-bit carry", add, unsigned_value(kAllOnes), unsigned_value(1), 128, 1, 0, true, false},
        {"min - 1", subtract, signed_value(kMin), signed_value(1), 64, 0, kAllOnes >> 1, false, true},
        {"0 - 1", subtract, signed_value(0), signed_value(1), 64, 0, kAllOnes, false, false},
        {"0u - 1", subtract, unsigned_value(0), signed_value(1), 64, 0, kAllOnes, true, false},
        {"-1 - max", subtract, signed_value(-1), signed_value(kMax), 64, 0, 1ull << 63, false, false},
    });
}

TEST(IntegerOps, MultiplicationWrapsOnlyUnsigned)
{
    // min * -1 would be 2^63, which no signed 64-bit value can hold, while min * 1 has the same
    // bits and is fine. The last two rows both reach 2^128, once as 2^64 * 2^64 and once as 2^95 *
    // 2^33, so every bit is lost and only the flag tells of it.
    expect_cases({
        {"3 * -4", multiply, signed_value(3), signed_value(-4), 64, 0, std::uint64_t(-12), false, false},
        {"-3 * -4", multiply, signed_value(-3), signed_value(-4), 64, 0, 12, false, false},
        {"max * 2", multiply, signed_value(kMax), signed_value(2), 64, 0, kAllOnes - 1, false, true},
        {"min * -1", multiply, signed_value(kMin), signed_value(-1), 64, 0, 1ull << 63, false, true},
        {"min * 1", multiply, signed_value(kMin), signed_value(1), 64, 0, 1ull << 63, false, false},
        {"unsigned wrap", multiply, unsigned_value(kAllOnes), unsigned_value(2), 64, 0, kAllOnes - 1, true, false},
        {"2^63 * 4 in 128 bits", multiply, unsigned_value(1ull << 63), unsigned_value(4), 128, 2, 0, true, false},
        {"upper words overflow", multiply, pp_integer{1, 0, false, false}, pp_integer{1, 0, false, false}, 128, 0, 0,
         false, true},
        {"cross product overflow", multiply, pp_integer{1u << 31, 0, false, false}, signed_value(1ll << 33, 128), 128,
         0, 0, false, true},
    });
}

TEST(IntegerOps, DivisionAndRemainder)
{
    // Division rounds toward zero, so 7 / -2 is -3, and a remainder takes the sign of the
    // dividend: -7 % 2 is -1, but 7 % -2 is 1. min / -1 overflows, yet min % -1 is a plain 0. With
    // 2u, -1 is first read as 2^64 - 1.
    expect_cases({
        {"7 / -2", divide, signed_value(7), signed_value(-2), 64, 0, std::uint64_t(-3), false, false},
        {"-7 / -2", divide, signed_value(-7), signed_value(-2), 64, 0, 3, false, false},
        {"min / -1", divide, signed_value(kMin), signed_value(-1), 64, 0, 1ull << 63, false, true},
        {"-1 / 2u", divide, signed_value(-1), unsigned_value(2), 64, 0, kAllOnes >> 1, true, false},
        {"128-bit dividend", divide, unsigned_value(0, 1), unsigned_value(2), 128, 0, 1ull << 63, true, false},
        {"-7 % 2", remainder, signed_value(-7), signed_value(2), 64, 0, kAllOnes, false, false},
        {"7 % -2", remainder, signed_value(7), signed_value(-2), 64, 0, 1, false, false},
        {"min % -1", remainder, signed_value(kMin), signed_value(-1), 64, 0, 0, false, false},
    });
}

TEST(IntegerOps, Shifts)
{
    // A negative count reverses the direction: 4 << -1 is 2 and 1 >> -2 is 4. Counts past the
    // precision leave 0 on a left shift, and copies of the sign on a right shift of a signed
    // value. The huge count is 2^64, with a low word of 0; looking at that word alone would shift
    // by nothing and return -2 instead of -1.
    expect_cases({
        {"1 << 63", shift_left, signed_value(1), signed_value(63), 64, 0, 1ull << 63, false, true},
        {"1u << 63", shift_left, unsigned_value(1), signed_value(63), 64, 0, 1ull << 63, true, false},
        {"1 << 64", shift_left, signed_value(1), signed_value(64), 64, 0, 0, false, true},
        {"0 << 64", shift_left, signed_value(0), signed_value(64), 64, 0, 0, false, false},
        {"-1 << 1", shift_left, signed_value(-1), signed_value(1), 64, 0, kAllOnes - 1, false, false},
        {"1 << -1", shift_left, signed_value(1), signed_value(-1), 64, 0, 0, false, false},
        {"4 << -1", shift_left, signed_value(4), signed_value(-1), 64, 0, 2, false, false},
        {"-8 >> 1", shift_right, signed_value(-8), signed_value(1), 64, 0, std::uint64_t(-4), false, false},
        {"-1 >> 100", shift_right, signed_value(-1), signed_value(100), 64, 0, kAllOnes, false, false},
        {"max u >> 100", shift_right, unsigned_value(kAllOnes), signed_value(100), 64, 0, 0, true, false},
        {"1 >> -2", shift_right, signed_value(1), signed_value(-2), 64, 0, 4, false, false},
        {"32-bit sign fill", shift_right, signed_value(-16, 32), signed_value(2, 32), 32, 0, 0xfffffffcu, false, false},
        {"huge count", shift_right, signed_value(-2, 128), unsigned_value(0, 1), 128, kAllOnes, kAllOnes, false, false},
        {"into the upper word", shift_left, unsigned_value(3), signed_value(64), 128, 3, 0, true, false},
    });
}

TEST(IntegerOps, ComparisonsFollowTheUsualConversions)
{
    // The result is a signed 0 or 1 even when the operands are unsigned, so the unsigned flag is
    // false in each row. For "high word decides" the values are 2^64 - 1 and 2^64, where the low
    // words alone would give the opposite answer.
    expect_cases({
        {"-1 < 0u", compare(pp_comparison::less), signed_value(-1), unsigned_value(0), 64, 0, 0, false, false},
        {"-1 < 0", compare(pp_comparison::less), signed_value(-1), signed_value(0), 64, 0, 1, false, false},
        {"1 > -1", compare(pp_comparison::greater), signed_value(1), signed_value(-1), 64, 0, 1, false, false},
        {"2u >= 2u", compare(pp_comparison::greater_equal), unsigned_value(2), unsigned_value(2), 64, 0, 1, false,
         false},
        {"3 <= 2", compare(pp_comparison::less_equal), signed_value(3), signed_value(2), 64, 0, 0, false, false},
        {"high word decides", compare(pp_comparison::less), unsigned_value(kAllOnes), unsigned_value(0, 1), 128, 0, 1,
         false, false},
        {"-1 == max u", compare(pp_comparison::equal), signed_value(-1), unsigned_value(kAllOnes), 64, 0, 1, false,
         false},
        {"1 != 1", compare(pp_comparison::not_equal), signed_value(1), signed_value(1), 64, 0, 0, false, false},
    });
}

TEST(IntegerOps, UnaryOperations)
{
    // The lowest value has no positive counterpart, so negating it returns the same bits with the
    // overflow flag set.
    const pp_integer most_negative = pp_negate(signed_value(kMin), 64);
    EXPECT_EQ(most_negative.low, 1ull << 63);
    EXPECT_TRUE(most_negative.overflowed);
    const pp_integer minus_five = pp_negate(signed_value(5), 64);
    EXPECT_EQ(minus_five.low, std::uint64_t(-5));
    EXPECT_FALSE(minus_five.overflowed);
    // Unsigned negation wraps to the largest value and is not an overflow.
    const pp_integer unsigned_minus_one = pp_negate(unsigned_value(1), 64);
    EXPECT_EQ(unsigned_minus_one.low, kAllOnes);
    EXPECT_FALSE(unsigned_minus_one.overflowed);
    EXPECT_EQ(pp_negate(signed_value(0), 64).overflowed, false);

    EXPECT_EQ(pp_complement(signed_value(0, 32), 32).low, 0xffffffffu);
    // Inverting also sets the bits above the precision, so they have to be cleared again.
    EXPECT_EQ(pp_complement(signed_value(0, 32), 32).high, 0u);
    EXPECT_EQ(pp_logical_not(signed_value(0)).low, 1u);
    // Only the high word is set here, so the value is not zero and both words must be looked at.
    EXPECT_EQ(pp_logical_not(unsigned_value(0, 1)).low, 0u);
    // The result is signed even for an unsigned operand.
    EXPECT_FALSE(pp_logical_not(unsigned_value(0)).is_unsigned);
}

TEST(IntegerOps, SignExtensionSetsTheBitsAboveThePrecision)
{
    // At 32 bits -2 is stored as 0xfffffffe. Bit 31 is set, so all higher bits become ones in both
    // words.
    const pp_integer extended = pp_integer_sign_extend(signed_value(-2, 32), 32);
    EXPECT_EQ(extended.high, kAllOnes);
    EXPECT_EQ(extended.low, kAllOnes - 1);
    // Bit 31 is set here too, but an unsigned value has no sign to extend and stays as it is.
    const pp_integer unsigned_kept = pp_integer_sign_extend(unsigned_value(0x80000000u), 32);
    EXPECT_EQ(unsigned_kept.high, 0u);
    EXPECT_EQ(unsigned_kept.low, 0x80000000u);
    const pp_integer positive_kept = pp_integer_sign_extend(signed_value(5, 32), 32);
    EXPECT_EQ(positive_kept.low, 5u);
    // At a precision of 96 the sign bit lies in the high word, so the extension has to fill the
    // upper half of that word.
    EXPECT_EQ(pp_integer_sign_extend(signed_value(-1, 96), 96).high, kAllOnes);
    // Trimming after extension gives the value back.
    EXPECT_EQ(pp_trim(extended, 32).low, 0xfffffffeu);
}

TEST(IntegerOps, BitwiseOperationsTakeEitherUnsignedness)
{
    // One unsigned operand is enough to make the result unsigned. In binary 110 and 011 share only
    // the middle bit, which gives 2, and the same operands below give 7 for or and 5 for exclusive
    // or.
    const pp_integer both = pp_bitwise(signed_value(6), unsigned_value(3), pp_bitwise_op::and_op);
    EXPECT_EQ(both.low, 2u);
    EXPECT_TRUE(both.is_unsigned);
    EXPECT_EQ(pp_bitwise(signed_value(6), signed_value(3), pp_bitwise_op::or_op).low, 7u);
    EXPECT_EQ(pp_bitwise(signed_value(6), signed_value(3), pp_bitwise_op::xor_op).low, 5u);
    EXPECT_FALSE(pp_bitwise(signed_value(6), signed_value(3), pp_bitwise_op::xor_op).is_unsigned);
}

}  // namespace
