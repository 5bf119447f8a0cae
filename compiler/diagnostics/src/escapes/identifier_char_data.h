// The generated identifier-character ranges and canonical composition pairs.
#pragma once

#include <cstddef>
#include <cstdint>

// Flags of identifier_char_range.
enum : uint16_t {
    IDENT_C99 = 1,
    IDENT_C99_DIGIT = 2,  // not at the start in C99
    IDENT_CXX98 = 4,
    IDENT_C11 = 8,
    IDENT_C11_NOSTART = 16,
    IDENT_CXX23 = 32,          // XID_Continue
    IDENT_CXX23_NOSTART = 64,  // not XID_Start
    IDENT_NFC_IDENTIFIER = 128,
    IDENT_IN_NFC = 256,
    IDENT_IN_NFKC = 512,
    IDENT_CONTEXT_DEPENDENT = 1024,  // normalization depends on the previous character
};

// Ranges in increasing order covering 0 to 0x10FFFF, each ending at last.
struct identifier_char_range {
    uint16_t flags;
    unsigned char combining_class;
    uint32_t last;
};
extern const identifier_char_range identifier_char_ranges[];
extern const size_t identifier_char_range_count;

// Pairs that compose canonically, sorted by first then second.
struct composition_pair {
    uint32_t first;
    uint32_t second;
    uint32_t composed;
};
extern const composition_pair composition_pairs[];
extern const size_t composition_pair_count;
