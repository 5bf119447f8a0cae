// One fuzz target for the three decoders: the first byte picks the
// decoder, the next three give the decoded size, the rest is the input.
#include <stdint.h>
#include <string.h>

#include "decompress.h"
#include "fuzz_memory.h"

namespace {

void ignore_error(void*, const char*, int) {}

uint16_t zlib_work[zstd_work_size / 2];
unsigned char zstd_work[zstd_work_size];
unsigned char output[1 << 20];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    unsigned kind = data[0] % 4;
    size_t output_size = (static_cast<size_t>(data[1]) << 16 | data[2] << 8 | data[3]) % sizeof output;
    const unsigned char* input = data + 4;
    size_t input_size = size - 4;
    fuzz_memory_begin();
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    if (state != nullptr) {
        unsigned char* decoded = nullptr;
        size_t decoded_size = 0;
        switch (kind) {
        case 0:
            if (deflate_decode_into(input, input_size, zlib_work, output, output_size) && input_size >= 4)
                adler32_verify(input + input_size - 4, output, output_size);
            break;
        case 1:
            zlib_legacy_section_decode(state, input, input_size, zlib_work, ignore_error, nullptr, &decoded,
                                       &decoded_size);
            break;
        case 2:
            zstd_decode_into(input, input_size, zstd_work, output, output_size);
            break;
        default:
            xz_decode_into(state, input, input_size, ignore_error, nullptr, &decoded, &decoded_size);
            break;
        }
        // Touch the whole result: it must be readable memory.
        volatile unsigned char sum = 0;
        for (size_t i = 0; i < decoded_size; ++i)
            sum = static_cast<unsigned char>(sum + decoded[i]);
    }
    fuzz_memory_end();
    return 0;
}
