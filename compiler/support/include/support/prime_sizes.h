// The prime table sizes of the open-addressing hash tables, with the
// constants that compute h mod p and h mod (p - 2) without dividing.
#pragma once

#include <cstdint>

struct prime_size_row {
    std::uint32_t prime;
    std::uint32_t inverse;          // for h mod prime
    std::uint32_t inverse_minus_2;  // for h mod (prime - 2)
    std::uint32_t shift;
};

inline constexpr unsigned prime_size_count = 30;
extern const prime_size_row prime_size_table[prime_size_count];

inline std::uint32_t prime_size_reduce(std::uint32_t h, std::uint32_t divisor, std::uint32_t inverse,
                                       std::uint32_t shift)
{
    std::uint32_t t = static_cast<std::uint32_t>((static_cast<std::uint64_t>(h) * inverse) >> 32);
    std::uint32_t quotient = (t + ((h - t) >> 1)) >> shift;
    return h - divisor * quotient;
}

// h mod the prime of the row.
inline std::uint32_t prime_size_mod(std::uint32_t h, unsigned index)
{
    const prime_size_row& row = prime_size_table[index];
    return prime_size_reduce(h, row.prime, row.inverse, row.shift);
}

// 1 + h mod (prime - 2): the probe step of double hashing.
inline std::uint32_t prime_size_step(std::uint32_t h, unsigned index)
{
    const prime_size_row& row = prime_size_table[index];
    return 1 + prime_size_reduce(h, row.prime - 2, row.inverse_minus_2, row.shift);
}

// Index of the smallest prime not below size, or prime_size_count when the
// size is above the largest prime.
unsigned prime_size_index_for(unsigned long size);
