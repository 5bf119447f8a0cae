// The body of a traditional macro with parameters: a sequence of blocks,
// each {text length: 32 bits, argument index: 16 bits, text}, padded to a
// multiple of 8 bytes. The argument index (from 1) names the parameter that
// follows the text; it is 0 in the last block.
#pragma once

#include "preprocessor/macro_def.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t TRAD_BLOCK_HEADER = 6;

struct trad_block {
    std::uint32_t length;
    std::uint16_t arg_index;
    const unsigned char* text;
};

inline std::size_t trad_block_size(std::size_t text_length)
{
    return (TRAD_BLOCK_HEADER + text_length + 7) & ~std::size_t{7};
}

trad_block read_trad_block(const unsigned char* at);
void write_trad_block_header(unsigned char* at, std::uint32_t length, std::uint16_t arg_index);

// Calls visit(block) for each block of the macro's body, in order.
template <typename Visit>
void for_each_trad_block(const macro_def* macro, Visit visit)
{
    const unsigned char* at = macro->body.text;
    const unsigned char* end = at + macro->count;
    while (at < end) {
        const trad_block block = read_trad_block(at);
        visit(block);
        at += trad_block_size(block.length);
    }
}
