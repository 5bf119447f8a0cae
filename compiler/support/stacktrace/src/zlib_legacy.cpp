// The old-style compressed debug sections (".zdebug_*"): "ZLIB", the
// decoded size as 8 big-endian bytes, then a zlib stream.
#include "allocator.h"
#include "decompress.h"
#include "support/stack_trace_decompress.h"

// Returns 0 only when the buffer can't be allocated. A section that is not in this format or does
// not decode gives 1 with *OUTPUT null, so callers must look at the pointer too.
int zlib_legacy_section_decode(stack_trace_state* state, const unsigned char* section, size_t section_size,
                               uint16_t* work, stack_trace_error_callback error_callback, void* data,
                               unsigned char** output, size_t* output_size)
{
    *output = nullptr;
    *output_size = 0;
    if (section_size < 12 || section[0] != 'Z' || section[1] != 'L' || section[2] != 'I' || section[3] != 'B')
        return 1;
    uint64_t size = 0;
    // Big-endian, most significant byte first: six zero bytes, then 1 and 0, give 256.
    for (int i = 4; i < 12; ++i)
        size = (size << 8) | section[i];
    // A zlib stream cannot expand by more than a factor of about 1032.
    if (size > (section_size - 12) * 1032 + 64)
        return 1;
    // The bound above comes first, so a damaged size field can't ask for far more memory than the
    // stream could fill: 100 stream bytes allow at most 103264.
    auto* buffer =
        static_cast<unsigned char*>(stack_trace_alloc(state, static_cast<size_t>(size), error_callback, data));
    if (buffer == nullptr)
        return 0;
    const unsigned char* stream = section + 12;
    size_t stream_size = section_size - 12;
    // The last four bytes hold the Adler-32 of the decoded data; a shorter stream would put that
    // address before its start.
    if (stream_size < 4 || !deflate_decode_into(stream, stream_size, work, buffer, size) ||
        !adler32_verify(stream + stream_size - 4, buffer, size)) {
        stack_trace_free(state, buffer, size, error_callback, data);
        return 1;
    }
    *output = buffer;
    *output_size = size;
    return 1;
}

int zlib_legacy_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                              stack_trace_error_callback error_callback, void* data, unsigned char** output,
                              size_t* output_size)
{
    // The work area is borrowed for this one call and returned whatever the outcome.
    void* work = stack_trace_alloc(state, zstd_work_size, error_callback, data);
    if (work == nullptr)
        return 0;
    int ok = zlib_legacy_section_decode(state, input, input_size, static_cast<uint16_t*>(work), error_callback, data,
                                        output, output_size);
    stack_trace_free(state, work, zstd_work_size, error_callback, data);
    // Folds the two kinds of failure into one: 1 is returned only with a decoded buffer.
    return ok && *output != nullptr;
}
