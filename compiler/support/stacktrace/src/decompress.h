// Section decoders of the stack-trace reader. Each decodes a whole
// in-memory buffer whose decoded size is known and returns 1 or 0.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "stack_trace_state.h"

constexpr size_t zlib_work_size = 5044;
constexpr size_t zstd_work_size = 16384;

int deflate_decode_into(const unsigned char* input, size_t input_size, uint16_t* work, unsigned char* output,
                        size_t output_size);

// 1 when the Adler-32 of DATA equals the big-endian number in STORED.
int adler32_verify(const unsigned char* stored, const unsigned char* data, size_t size);

// 0 only when the output could not be allocated; otherwise 1, with *OUTPUT
// null and *OUTPUT_SIZE 0 when the section is not in the old-style format
// or is damaged.
int zlib_legacy_section_decode(stack_trace_state* state, const unsigned char* section, size_t section_size,
                               uint16_t* work, stack_trace_error_callback error_callback, void* data,
                               unsigned char** output, size_t* output_size);

int zstd_decode_into(const unsigned char* input, size_t input_size, unsigned char* work, unsigned char* output,
                     size_t output_size);

// Allocates the output itself; an empty stream gives a null output.
int xz_decode_into(stack_trace_state* state, const unsigned char* input, size_t input_size,
                   stack_trace_error_callback error_callback, void* data, unsigned char** output, size_t* output_size);
