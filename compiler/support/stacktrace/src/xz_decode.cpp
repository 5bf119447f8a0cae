// xz streams holding at most one block with the LZMA2 filter.
#include <string.h>

#include "allocator.h"
#include "decompress.h"
#include "elf_reader.h"
#include "lzma_decode.h"
#include "support/stack_trace_decompress.h"

namespace {

const unsigned char header_magic[6] = {0xfd, '7', 'z', 'X', 'Z', 0};

uint32_t read_le32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

bool crc_matches(const unsigned char* bytes, size_t size, const unsigned char* stored)
{
    return stack_trace_crc32(0, bytes, size) == read_le32(stored);
}

// Reads a multi-byte number of at most 63 bits (at most 9 bytes).
bool read_number(const unsigned char* input, size_t end, size_t* position, uint64_t* value)
{
    *value = 0;
    // Each byte gives seven bits, lowest group first, and its top bit says that more follow: 0x80
    // 0x01 is 0 + (1 << 7) = 128.
    for (int i = 0; i < 9; ++i) {
        if (*position >= end)
            return false;
        unsigned char byte = input[(*position)++];
        *value |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
        // A final zero byte is accepted only as the sole byte, so each number has one encoding:
        // 0x00 is zero, but 0x80 0x00 is refused.
        if ((byte & 0x80) == 0)
            return byte != 0 || i == 0;
    }
    return false;
}

size_t check_size(unsigned type)
{
    if (type == 0)
        return 0;
    // The sizes double every three types: type 1 gives 4 << 0 = 4 bytes, type 4 gives 4 << 1 = 8.
    return static_cast<size_t>(4) << ((type - 1) / 3);
}

struct index_record {
    uint64_t records;
    uint64_t unpadded;
    uint64_t uncompressed;
};

// Parses the index between INDEX_AT and FOOTER_AT: a zero byte, the record count, at most one pair
// of sizes, zero padding and a CRC32 over all of that. The two sizes in OUT are written only when
// there is a record.
bool read_index(const unsigned char* input, size_t index_at, size_t footer_at, index_record* out)
{
    size_t position = index_at;
    if (position >= footer_at || input[position++] != 0)
        return false;
    if (!read_number(input, footer_at, &position, &out->records) || out->records > 1)
        return false;
    if (out->records == 1) {
        if (!read_number(input, footer_at, &position, &out->unpadded) ||
            !read_number(input, footer_at, &position, &out->uncompressed))
            return false;
    }
    while (position % 4 != 0) {
        if (position >= footer_at || input[position++] != 0)
            return false;
    }
    // Just the CRC may be left. Together with the padding loop this also proves that FOOTER_AT,
    // and so the index start, is a multiple of four.
    if (footer_at - position != 4)
        return false;
    return crc_matches(input + index_at, position - index_at, input + position);
}

// Checks the block header at 12 and returns the offset of its data.
bool read_block_header(const unsigned char* input, size_t limit, size_t* data_at)
{
    size_t at = 12;
    if (at >= limit || input[at] == 0)
        return false;
    // The first byte counts four-byte units less one: 2 means 2 * 4 + 4 = 12 bytes, of which the
    // last four are the CRC. Zero would mark an index instead of a block and was refused above.
    size_t size = static_cast<size_t>(input[at]) * 4 + 4;
    if (limit - at < size)
        return false;
    size_t end = at + size - 4;
    if (!crc_matches(input + at, size - 4, input + end))
        return false;
    unsigned flags = input[at + 1];
    // The low two bits hold the number of filters less one, so zero means exactly one filter; the
    // reserved bits must be clear too.
    if ((flags & 0x3c) != 0 || (flags & 0x03) != 0)
        return false;
    size_t position = at + 2;
    uint64_t ignored;
    // The optional compressed and uncompressed sizes are only stepped over; the caller takes the
    // output size from the index.
    if ((flags & 0x40) != 0 && !read_number(input, end, &position, &ignored))
        return false;
    if ((flags & 0x80) != 0 && !read_number(input, end, &position, &ignored))
        return false;
    uint64_t filter;
    uint64_t properties_size;
    // The single filter must be LZMA2 with its one property byte, a dictionary size code up to 40.
    // The size itself is not needed, as the output buffer is the dictionary.
    if (!read_number(input, end, &position, &filter) || filter != 0x21 ||
        !read_number(input, end, &position, &properties_size) || properties_size != 1 || position >= end ||
        input[position] > 40)
        return false;
    *data_at = at + size;
    return true;
}

}  // namespace

// Works from both ends: header and footer first, then the index, which gives the output size, and
// only then the block. On 1 the caller owns *OUTPUT, which is null for a stream without blocks; on
// 0 it is null as well.
int xz_decode_into(stack_trace_state* state, const unsigned char* input, size_t input_size,
                   stack_trace_error_callback error_callback, void* data, unsigned char** output, size_t* output_size)
{
    *output = nullptr;
    *output_size = 0;
    if (input_size < 24 || memcmp(input, header_magic, 6) != 0 || input[6] != 0 || input[7] > 7 ||
        !crc_matches(input + 6, 2, input + 8))
        return 0;
    const unsigned char* footer = input + input_size - 12;
    if (footer[10] != 'Y' || footer[11] != 'Z' || footer[8] != input[6] || footer[9] != input[7] ||
        !crc_matches(footer + 4, 6, footer))
        return 0;
    // The field counts four-byte units less one, so 1 means 8 bytes. The sum is done in 64 bits
    // because the largest field value would wrap in 32.
    uint64_t index_size = (static_cast<uint64_t>(read_le32(footer + 4)) + 1) * 4;
    size_t footer_at = input_size - 12;
    if (index_size > footer_at - 12)
        return 0;
    size_t index_at = footer_at - static_cast<size_t>(index_size);
    index_record index{};
    if (!read_index(input, index_at, footer_at, &index))
        return 0;
    if (index.records == 0)
        return index_at == 12;

    unsigned check = input[7];
    if (check != 0 && check != 1 && check != 4)
        return 0;
    size_t data_at = 0;
    if (!read_block_header(input, index_at, &data_at))
        return 0;
    if (index.uncompressed > SIZE_MAX / 2)
        return 0;
    size_t size = static_cast<size_t>(index.uncompressed);
    // Every LZMA2 chunk (at most 2 MiB of output) takes at least 6 bytes.
    if (size / (size_t{2} << 20) > (index_at - data_at) / 6 + 1)
        return 0;
    // An empty block still asks for one byte, and each release of the buffer must repeat that same
    // size.
    auto* buffer = static_cast<unsigned char*>(stack_trace_alloc(state, size == 0 ? 1 : size, error_callback, data));
    if (buffer == nullptr)
        return 0;
    size_t table_size = lzma_probability_count * sizeof(uint16_t);
    auto* probabilities = static_cast<uint16_t*>(stack_trace_alloc(state, table_size, error_callback, data));
    if (probabilities == nullptr) {
        stack_trace_free(state, buffer, size == 0 ? 1 : size, error_callback, data);
        return 0;
    }
    size_t consumed = 0;
    bool ok = lzma2_decode(input + data_at, index_at - data_at, probabilities, buffer, size, &consumed) != 0;
    stack_trace_free(state, probabilities, table_size, error_callback, data);
    if (ok) {
        size_t position = data_at + consumed;
        // Taken before the padding is skipped, since the index counts header, data and check but
        // not padding. With data_at 24, consumed 101 and a 4-byte check, position is 125 and
        // unpadded 125 - 12 + 4 = 117; the check then starts at 128.
        uint64_t unpadded = position - 12 + check_size(check);
        while (ok && position % 4 != 0)
            ok = position < index_at && input[position++] == 0;
        // The check must end exactly where the index starts.
        if (ok && index_at - position != check_size(check))
            ok = false;
        if (ok && check == 1 && stack_trace_crc32(0, buffer, size) != read_le32(input + position))
            ok = false;
        if (ok && unpadded != index.unpadded)
            ok = false;
    }
    if (!ok) {
        stack_trace_free(state, buffer, size == 0 ? 1 : size, error_callback, data);
        return 0;
    }
    *output = buffer;
    *output_size = size;
    return 1;
}

int xz_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                     stack_trace_error_callback error_callback, void* data, unsigned char** output, size_t* output_size)
{
    return xz_decode_into(state, input, input_size, error_callback, data, output, output_size);
}
