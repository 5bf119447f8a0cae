// The classification of a preprocessing number: category, width, radix and
// the suffix flags, as one 32-bit set.
#pragma once

#include <cstdint>

using number_kind = std::uint32_t;

inline constexpr number_kind NUM_INVALID = 0;  // not a valid number; a message was given

inline constexpr number_kind NUM_INTEGER = 0x1;
inline constexpr number_kind NUM_FLOATING = 0x2;  // including fixed-point

inline constexpr number_kind NUM_SMALL = 0x10;   // int, float, short fixed-point
inline constexpr number_kind NUM_MEDIUM = 0x20;  // long, double, plain fixed-point
inline constexpr number_kind NUM_LARGE = 0x40;   // long long, long double, long long fixed-point

inline constexpr number_kind NUM_DECIMAL = 0x100;
inline constexpr number_kind NUM_HEX = 0x200;
inline constexpr number_kind NUM_OCTAL = 0x400;
inline constexpr number_kind NUM_BINARY = 0x800;

inline constexpr number_kind NUM_UNSIGNED = 0x1000;       // "u"
inline constexpr number_kind NUM_IMAGINARY = 0x2000;      // "i" or "j"
inline constexpr number_kind NUM_DECIMAL_FLOAT = 0x4000;  // "df", "dd", "dl"
inline constexpr number_kind NUM_DEFAULT = 0x8000;        // floating number without type suffix

inline constexpr number_kind NUM_MACHINE_W = 0x10000;  // "w"
inline constexpr number_kind NUM_MACHINE_Q = 0x20000;  // "q"

inline constexpr number_kind NUM_FRACT = 0x100000;     // "r"
inline constexpr number_kind NUM_ACCUM = 0x200000;     // "k"
inline constexpr number_kind NUM_FLOAT_N = 0x400000;   // f and a number N
inline constexpr number_kind NUM_FLOAT_NX = 0x800000;  // f, a number N and x
inline constexpr number_kind NUM_USER_DEFINED = 0x1000000;
inline constexpr number_kind NUM_SIZE_T = 0x2000000;    // "z"
inline constexpr number_kind NUM_BFLOAT16 = 0x4000000;  // "bf16"

inline constexpr number_kind NUM_CATEGORY_MASK = 0xF;
inline constexpr number_kind NUM_WIDTH_MASK = 0xF0;
inline constexpr number_kind NUM_RADIX_MASK = 0xF00;
inline constexpr number_kind NUM_MACHINE_MASK = 0xF0000;

// The N of an fN or fNx suffix is a multiple of 16 (at most 240) stored
// shifted left by 24, in bits 28-31.
inline constexpr unsigned NUM_FLOAT_N_SHIFT = 24;
inline constexpr number_kind num_float_n_bits(unsigned n) { return number_kind(n) << NUM_FLOAT_N_SHIFT; }
inline constexpr unsigned num_float_n(number_kind kind) { return (kind >> NUM_FLOAT_N_SHIFT) & 0xF0; }
