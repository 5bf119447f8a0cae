#include "support/md5.h"

#include <cstring>

namespace {

constexpr std::size_t kBlock = 64;

// Sines table and rotation amounts of RFC 1321, step by step.
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int kRotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

std::uint32_t rotate_left(std::uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

std::uint32_t little_endian_word(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void store_little_endian(std::uint32_t value, unsigned char* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

void add_to_count(md5_state* state, std::uint64_t length)
{
    const std::uint32_t low = static_cast<std::uint32_t>(length);
    state->count[0] += low;
    state->count[1] += static_cast<std::uint32_t>(length >> 32) + (state->count[0] < low ? 1 : 0);
}

void compress_block(const unsigned char* block, md5_state* state)
{
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = little_endian_word(block + 4 * i);

    std::uint32_t a = state->a, b = state->b, c = state->c, d = state->d;
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t mixed;
        int word;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const std::uint32_t next = b + rotate_left(a + mixed + words[word] + kSines[step], kRotations[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state->a += a;
    state->b += b;
    state->c += c;
    state->d += d;
}

}  // namespace

void md5_state_init(md5_state* state)
{
    state->a = 0x67452301;
    state->b = 0xefcdab89;
    state->c = 0x98badcfe;
    state->d = 0x10325476;
    state->count[0] = state->count[1] = 0;
    state->buffered = 0;
}

void md5_feed_blocks(const void* data, std::size_t length, md5_state* state)
{
    add_to_count(state, length);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t offset = 0; offset + kBlock <= length; offset += kBlock)
        compress_block(bytes + offset, state);
}

void md5_feed_bytes(const void* data, std::size_t length, md5_state* state)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (state->buffered != 0) {
        const std::size_t room = sizeof state->buffer - state->buffered;
        const std::size_t taken = length < room ? length : room;
        std::memcpy(state->buffer + state->buffered, bytes, taken);
        state->buffered += static_cast<std::uint32_t>(taken);
        if (state->buffered > kBlock) {
            const std::size_t whole = state->buffered & ~(kBlock - 1);
            md5_feed_blocks(state->buffer, whole, state);
            state->buffered &= kBlock - 1;
            std::memmove(state->buffer, state->buffer + whole, state->buffered);
        }
        bytes += taken;
        length -= taken;
    }
    if (length > kBlock) {
        if (reinterpret_cast<std::uintptr_t>(bytes) % 4 != 0) {
            while (length > kBlock) {
                std::memcpy(state->buffer, bytes, kBlock);
                md5_feed_blocks(state->buffer, kBlock, state);
                bytes += kBlock;
                length -= kBlock;
            }
        } else {
            const std::size_t whole = length & ~(kBlock - 1);
            md5_feed_blocks(bytes, whole, state);
            bytes += whole;
            length -= whole;
        }
    }
    if (length > 0) {
        std::memcpy(state->buffer, bytes, length);
        state->buffered = static_cast<std::uint32_t>(length);
    }
}

void* md5_state_digest(const md5_state* state, void* result)
{
    auto* out = static_cast<unsigned char*>(result);
    store_little_endian(state->a, out);
    store_little_endian(state->b, out + 4);
    store_little_endian(state->c, out + 8);
    store_little_endian(state->d, out + 12);
    return result;
}

void* md5_state_finish(md5_state* state, void* result)
{
    const std::uint32_t buffered = state->buffered;
    add_to_count(state, buffered);
    const std::uint32_t padding = buffered < 56 ? 56 - buffered : 120 - buffered;
    state->buffer[buffered] = 0x80;
    std::memset(state->buffer + buffered + 1, 0, padding - 1);
    store_little_endian(state->count[0] << 3, state->buffer + buffered + padding);
    store_little_endian((state->count[1] << 3) | (state->count[0] >> 29), state->buffer + buffered + padding + 4);
    md5_feed_blocks(state->buffer, buffered + padding + 8, state);
    return md5_state_digest(state, result);
}

void* md5_of_buffer(const void* data, std::size_t length, void* result)
{
    md5_state state;
    md5_state_init(&state);
    md5_feed_bytes(data, length, &state);
    return md5_state_finish(&state, result);
}

int md5_of_stream(std::FILE* stream, void* result)
{
    constexpr std::size_t kReadSize = 4096;
    static_assert(kReadSize % kBlock == 0);
    unsigned char chunk[kReadSize];
    md5_state state;
    md5_state_init(&state);
    for (;;) {
        std::size_t filled = 0;
        std::size_t got = 0;
        do {
            got = std::fread(chunk + filled, 1, kReadSize - filled, stream);
            filled += got;
        } while (filled < kReadSize && got != 0);
        if (got == 0) {
            if (std::ferror(stream))
                return 1;
            if (filled > 0)
                md5_feed_bytes(chunk, filled, &state);
            md5_state_finish(&state, result);
            return 0;
        }
        md5_feed_blocks(chunk, kReadSize, &state);
    }
}
