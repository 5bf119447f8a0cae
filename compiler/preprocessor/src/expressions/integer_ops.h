// The integer operations of conditional expressions at a target precision
// (at most 128 bits). Every result is trimmed to the precision; the
// overflowed flag tells whether the operation overflowed.
#pragma once

#include "preprocessor/integer_arithmetic.h"

#include <cstdint>

pp_integer pp_trim(pp_integer value, std::uint64_t precision);
bool pp_is_zero(const pp_integer& value);
bool pp_is_negative(const pp_integer& value, std::uint64_t precision);
pp_integer pp_from_bool(bool truth);

pp_integer pp_negate(pp_integer value, std::uint64_t precision);
pp_integer pp_complement(pp_integer value, std::uint64_t precision);
pp_integer pp_logical_not(const pp_integer& value);

pp_integer pp_add(const pp_integer& left, const pp_integer& right, std::uint64_t precision);
pp_integer pp_subtract(const pp_integer& left, const pp_integer& right, std::uint64_t precision);
pp_integer pp_multiply(pp_integer left, pp_integer right, std::uint64_t precision);
// The divisor must not be zero.
pp_integer pp_divide(pp_integer left, pp_integer right, std::uint64_t precision);
pp_integer pp_remainder(pp_integer left, pp_integer right, std::uint64_t precision);

// The count is itself a value: a negative signed count shifts the other way.
pp_integer pp_shift_left(const pp_integer& value, const pp_integer& count, std::uint64_t precision);
pp_integer pp_shift_right(const pp_integer& value, const pp_integer& count, std::uint64_t precision);

enum class pp_comparison {
    less,
    greater,
    less_equal,
    greater_equal,
    equal,
    not_equal
};
pp_integer pp_compare(const pp_integer& left, const pp_integer& right, pp_comparison comparison,
                      std::uint64_t precision);

enum class pp_bitwise_op {
    and_op,
    or_op,
    xor_op
};
pp_integer pp_bitwise(const pp_integer& left, const pp_integer& right, pp_bitwise_op op);
