/*
 * Builds a table of primes, each just below a power of two, with precomputed multipliers and a
 * shift that let a remainder be taken without a division. The rows are derived from the primes by
 * constexpr functions, and prime_size_index_for picks the row for a wanted size.
 */
#include "support/prime_sizes.h"

namespace {

constexpr std::uint32_t primes[prime_size_count] = {
    7,       13,       31,       61,       127,       251,       509,       1021,       2039,       4093,
    8191,    16381,    32749,    65521,    131071,    262139,    524287,    1048573,    2097143,    4194301,
    8388593, 16777213, 33554393, 67108859, 134217689, 268435399, 536870909, 1073741789, 2147483647, 4294967291U,
};

constexpr unsigned ceiling_log2(std::uint64_t value)
{
    unsigned bits = 0;
    while ((std::uint64_t{1} << bits) < value)
        ++bits;
    return bits;
}

// Low 32 bits of (2^(32+L) + 2^L) / divisor, L the ceiling log2 of the prime.
constexpr std::uint32_t inverse_of(std::uint64_t divisor, unsigned log2)
{
    // The 128-bit type is needed because L reaches 32 for the last prime, making the first term
    // 2^64. For 7, L is 3 and (2^35 + 8) / 7 = 4908534053, whose low 32 bits are 613566757.
    unsigned __int128 numerator = (static_cast<unsigned __int128>(1) << (32 + log2)) + (std::uint64_t{1} << log2);
    return static_cast<std::uint32_t>(numerator / divisor);
}

constexpr prime_size_row make_row(std::uint32_t prime)
{
    unsigned log2 = ceiling_log2(prime);
    return {prime, inverse_of(prime, log2), inverse_of(prime - 2, log2), log2 - 1};
}

}  // namespace

const prime_size_row prime_size_table[prime_size_count] = {
#define ROW(i) make_row(primes[i])
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),
    ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19),
    ROW(20), ROW(21), ROW(22), ROW(23), ROW(24), ROW(25), ROW(26), ROW(27), ROW(28), ROW(29),
#undef ROW
};

// Binary search for the smallest prime not below size: 7 gives index 0 and 8 gives index 1 (13). A
// size above the last prime gives prime_size_count, which is no valid row, so callers must check
// for it.
unsigned prime_size_index_for(unsigned long size)
{
    unsigned low = 0;
    unsigned high = prime_size_count;
    while (low != high) {
        unsigned middle = low + (high - low) / 2;
        if (size > primes[middle])
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
