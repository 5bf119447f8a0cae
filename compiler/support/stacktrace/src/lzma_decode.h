// LZMA2 chunk decoding (the filter of xz blocks) straight into an output
// buffer that also serves as the dictionary.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr size_t lzma_probability_count = 14134;

// Decodes the LZMA2 chunks at INPUT into OUTPUT, which must be filled
// exactly. PROBABILITIES holds lzma_probability_count entries. On success
// *CONSUMED is the number of input bytes up to and including the end byte.
int lzma2_decode(const unsigned char* input, size_t input_size, uint16_t* probabilities, unsigned char* output,
                 size_t output_size, size_t* consumed);
