// Whole-buffer decoders of the stack-trace reader, for its users. Memory
// comes from the reader's own allocator; each returns 1 on success, 0 on
// any failure, and reports only allocation failures.
#pragma once

#include <stddef.h>

#include "support/stack_trace.h"

// A buffer of the old-style compressed-section format: "ZLIB", the decoded
// size as 8 big-endian bytes, then a zlib stream. On success *output and
// *output_size describe a block allocated from the state.
int zlib_legacy_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                              stack_trace_error_callback error_callback, void* data, unsigned char** output,
                              size_t* output_size);

// One zstd frame (or several in a row) decoding to exactly OUTPUT_SIZE bytes.
int zstd_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                       stack_trace_error_callback error_callback, void* data, unsigned char* output,
                       size_t output_size);

// One xz stream with at most one LZMA2 block. An empty stream gives success
// with a null output of size 0.
int xz_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                     stack_trace_error_callback error_callback, void* data, unsigned char** output,
                     size_t* output_size);
