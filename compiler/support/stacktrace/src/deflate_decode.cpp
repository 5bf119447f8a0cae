// zlib streams (RFC 1950) of deflate blocks (RFC 1951), decoded into a
// buffer of known size, and the Adler-32 check.
#include <string.h>

#include "decompress.h"

namespace {

// Decodes zlib streams into a buffer the caller has sized, and checks Adler-32 sums separately.
// Control runs from deflate_decode_into through the stream header to one decoder per block; the
// two Huffman block kinds build their code tables and then share one symbol loop. The input
// position, bit buffer and output count live in one state object that carries on across blocks and
// streams. The tables sit in the caller's work area and are rebuilt for each Huffman block, so
// nothing is allocated here. Failure is passed up as false and ends as a return of 0.
constexpr int max_bits = 15;
constexpr int literal_codes = 286;
constexpr int distance_codes = 30;

// A canonical Huffman code: the number of codes of each length and the
// symbols ordered by code. Lives inside the caller's work table.
struct huffman_code {
    // Entry 0 counts the symbols without a code; decoding starts at length 1 and does not look at
    // it.
    uint16_t* counts;   // max_bits + 1 entries
    uint16_t* symbols;  // one per symbol
};

// Work table layout (16-bit units): literal/length counts and symbols,
// distance counts and symbols, scratch offsets, code lengths as bytes.
constexpr size_t literal_counts_at = 0;
constexpr size_t literal_symbols_at = literal_counts_at + max_bits + 1;
// The 2 extra slots before this are for symbols 286 and 287, which the fixed code places in its
// table although they are refused in data.
constexpr size_t distance_counts_at = literal_symbols_at + literal_codes + 2;
constexpr size_t distance_symbols_at = distance_counts_at + max_bits + 1;
constexpr size_t offsets_at = distance_symbols_at + distance_codes + 2;
// This comes to unit 368, so the length bytes start at byte 736 and their 316 entries end at byte
// 1052, within zlib_work_size.
constexpr size_t lengths_at = offsets_at + max_bits + 1;
static_assert((lengths_at * 2) + literal_codes + distance_codes <= zlib_work_size);

// Hands out input bits lowest first. The next unread bit is bit 0 of BITS, and COUNT says how many
// bits are valid. OVERRUN is not cleared once set, so a caller may make several reads and test it
// once afterwards.
struct bit_reader {
    const unsigned char* input;
    size_t size;
    size_t position;
    uint64_t bits;
    int count;
    bool overrun;

    bool need(int n)
    {
        while (count < n) {
            if (position >= size) {
                overrun = true;
                return false;
            }
            // A new byte goes above the bits already held, which keeps the stream order.
            bits |= static_cast<uint64_t>(input[position++]) << count;
            count += 8;
        }
        return true;
    }

    // Takes N bits (0 to 16); sets OVERRUN when the input is used up.
    unsigned take(int n)
    {
        if (!need(n))
            return 0;
        unsigned value = static_cast<unsigned>(bits & ((1u << n) - 1));
        bits >>= n;
        count -= n;
        return value;
    }

    // Drops the rest of a partly read byte. Input enters in whole bytes, so COUNT modulo 8 is
    // exactly that remainder.
    void align()
    {
        int drop = count % 8;
        bits >>= drop;
        count -= drop;
    }
};

// Builds CODE from LENGTHS; refuses lengths above 15 and over-subscribed sets.
bool build_code(huffman_code& code, const unsigned char* lengths, int n, uint16_t* offsets)
{
    for (int len = 0; len <= max_bits; ++len)
        code.counts[len] = 0;
    for (int symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] > max_bits)
            return false;
        ++code.counts[lengths[symbol]];
    }
    // LEFT is the number of unassigned codes at the current length: it doubles with each extra bit
    // and loses the codes used there. Lengths {2, 1, 3, 3} give 1, 1, 0, a complete set. A
    // positive remainder is accepted, and its unused codes make decode_symbol return -1.
    int left = 1;
    for (int len = 1; len <= max_bits; ++len) {
        left <<= 1;
        left -= code.counts[len];
        if (left < 0)
            return false;
    }
    // Each length's symbols start after those of all shorter lengths. For {2, 1, 3, 3} the offsets
    // for lengths 1, 2 and 3 are 0, 1 and 2, and the symbols end up as 1, 0, 2, 3. The offsets
    // advance as symbols are placed, so they serve for one build only.
    offsets[1] = 0;
    for (int len = 1; len < max_bits; ++len)
        offsets[len + 1] = static_cast<uint16_t>(offsets[len] + code.counts[len]);
    for (int symbol = 0; symbol < n; ++symbol) {
        if (lengths[symbol] != 0)
            code.symbols[offsets[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
    }
    return true;
}

// Decodes one symbol; -1 on an unused code or exhausted input.
int decode_symbol(bit_reader& in, const huffman_code& code)
{
    // FIRST is the lowest code of the current length and INDEX the place of its symbol. With
    // lengths {2, 1, 3, 3} and bits 1, 1, 0, the code reaches 6 at length 3, where FIRST is 6 and
    // INDEX is 2, giving symbol 2. Huffman codes arrive highest bit first, hence one bit per step.
    int first = 0;
    int index = 0;
    int value = 0;
    for (int len = 1; len <= max_bits; ++len) {
        value |= static_cast<int>(in.take(1));
        if (in.overrun)
            return -1;
        int count = code.counts[len];
        if (value - first < count)
            return code.symbols[index + value - first];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
    }
    return -1;
}

// A length is its base plus the value of its extra bits: symbol 266 is entry 9, base 13 with 1
// extra bit, so 13 or 14. Distances work the same way.
const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t distance_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// State of one decode call. WRITTEN never exceeds OUTPUT_SIZE, which keeps the subtractions in the
// bounds checks from wrapping.
struct inflater {
    bit_reader in;
    unsigned char* output;
    size_t output_size;
    size_t written;
    uint16_t* work;
    huffman_code literals;
    huffman_code distances;

    unsigned char* lengths() { return reinterpret_cast<unsigned char*>(work + lengths_at); }

    // Copies an uncompressed block. Its length is followed by the one's complement of that length,
    // and a mismatch refuses the block.
    bool stored_block()
    {
        in.align();
        unsigned len = in.take(16);
        unsigned nlen = in.take(16);
        if (in.overrun || len != (~nlen & 0xffff))
            return false;
        // Whole bytes still buffered come first.
        while (len > 0 && in.count >= 8) {
            if (written >= output_size)
                return false;
            output[written++] = static_cast<unsigned char>(in.take(8));
            --len;
        }
        // If bytes are still wanted here, the bit buffer is empty, so copying straight from the
        // input at POSITION skips nothing.
        if (in.size - in.position < len || output_size - written < len)
            return false;
        memcpy(output + written, in.input + in.position, len);
        in.position += len;
        written += len;
        return true;
    }

    // Decodes literals and matches with the current two codes until the end-of-block symbol 256.
    bool codes()
    {
        for (;;) {
            int symbol = decode_symbol(in, literals);
            if (symbol < 0 || symbol > 285)
                return false;
            if (symbol < 256) {
                if (written >= output_size)
                    return false;
                output[written++] = static_cast<unsigned char>(symbol);
                continue;
            }
            if (symbol == 256)
                return true;
            symbol -= 257;
            size_t length = length_base[symbol] + in.take(length_extra[symbol]);
            int dsym = decode_symbol(in, distances);
            if (dsym < 0 || dsym > 29)
                return false;
            size_t distance = distance_base[dsym] + in.take(distance_extra[dsym]);
            // The distance may not reach before the start of the output. It is measured from all
            // output so far, so a match can refer to earlier blocks.
            if (in.overrun || distance > written || length > output_size - written)
                return false;
            unsigned char* to = output + written;
            const unsigned char* from = to - distance;
            // Source and target may overlap, so this must go forward byte by byte: distance 1 with
            // length 5 repeats the last byte five times, which memcpy does not guarantee.
            for (size_t i = 0; i < length; ++i)
                to[i] = from[i];
            written += length;
        }
    }

    // Builds the predefined codes, which have no description in the input, and then decodes the
    // block.
    bool fixed_block()
    {
        unsigned char* len = lengths();
        int symbol = 0;
        for (; symbol < 144; ++symbol)
            len[symbol] = 8;
        for (; symbol < 256; ++symbol)
            len[symbol] = 9;
        for (; symbol < 280; ++symbol)
            len[symbol] = 7;
        for (; symbol < 288; ++symbol)
            len[symbol] = 8;
        // All 288 lengths count for the canonical order; symbols 286 and 287
        // are refused when decoded.
        if (!build_code(literals, len, literal_codes + 2, work + offsets_at))
            return false;
        // The literal table no longer needs the length bytes, so they are reused. 30 of the 32
        // possible 5-bit codes are assigned; the other two fail in decode_symbol.
        memset(len, 5, distance_codes);
        if (!build_code(distances, len, distance_codes, work + offsets_at))
            return false;
        return codes();
    }

    // Reads a block's own codes in two stages: a small code for code lengths, then the literal and
    // distance lengths written with it.
    bool dynamic_block()
    {
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        unsigned nlen = in.take(5) + 257;
        unsigned ndist = in.take(5) + 1;
        unsigned ncode = in.take(4) + 4;
        if (in.overrun || nlen > literal_codes || ndist > distance_codes)
            return false;
        unsigned char* len = lengths();
        unsigned char code_lengths[19] = {};
        // Lengths come in the sequence of ORDER, and those not sent stay 0 from the initializer.
        for (unsigned i = 0; i < ncode; ++i)
            code_lengths[order[i]] = static_cast<unsigned char>(in.take(3));
        if (in.overrun)
            return false;
        // The code-length code reuses the distance code's storage.
        if (!build_code(distances, code_lengths, 19, work + offsets_at))
            return false;
        unsigned total = nlen + ndist;
        // Literal and distance lengths form one run, so a repeat may cross from the first set into
        // the second. Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros
        // and 18 writes 11 to 138.
        for (unsigned index = 0; index < total;) {
            int symbol = decode_symbol(in, distances);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                len[index++] = static_cast<unsigned char>(symbol);
                continue;
            }
            unsigned char value = 0;
            unsigned repeat;
            if (symbol == 16) {
                if (index == 0)
                    return false;
                value = len[index - 1];
                repeat = 3 + in.take(2);
            } else if (symbol == 17) {
                repeat = 3 + in.take(3);
            } else {
                repeat = 11 + in.take(7);
            }
            if (in.overrun || index + repeat > total)
                return false;
            while (repeat-- > 0)
                len[index++] = value;
        }
        // Without a code for symbol 256 the block could not end.
        if (len[256] == 0)
            return false;
        if (!build_code(literals, len, static_cast<int>(nlen), work + offsets_at))
            return false;
        // This overwrites the code-length code, so it must come after the loop that decodes with
        // it.
        if (!build_code(distances, len + nlen, static_cast<int>(ndist), work + offsets_at))
            return false;
        return codes();
    }

    // Accepts method 8 with a window field up to 7 and no preset dictionary. The two bytes as a
    // big-endian number must divide by 31: 0x78 0x9c is 30876, or 31 times 996. It reads the input
    // directly, so the bit buffer must be empty.
    bool stream_header()
    {
        if (in.size - in.position < 2)
            return false;
        unsigned cmf = in.input[in.position];
        unsigned flg = in.input[in.position + 1];
        if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || (flg & 0x20) != 0 || ((cmf << 8) | flg) % 31 != 0)
            return false;
        in.position += 2;
        return true;
    }

    // Decodes blocks until one marked as last has been completed. Type 3 matches no branch and
    // fails.
    bool stream()
    {
        if (!stream_header())
            return false;
        for (;;) {
            unsigned last = in.take(1);
            unsigned type = in.take(2);
            if (in.overrun)
                return false;
            bool ok = false;
            if (type == 0)
                ok = stored_block();
            else if (type == 1)
                ok = fixed_block();
            else if (type == 2)
                ok = dynamic_block();
            if (!ok)
                return false;
            if (last)
                return true;
        }
    }
};

}  // namespace

int deflate_decode_into(const unsigned char* input, size_t input_size, uint16_t* work, unsigned char* output,
                        size_t output_size)
{
    inflater state{};
    state.in = bit_reader{input, input_size, 0, 0, 0, false};
    state.output = output;
    state.output_size = output_size;
    state.work = work;
    state.literals = huffman_code{work + literal_counts_at, work + literal_symbols_at};
    state.distances = huffman_code{work + distance_counts_at, work + distance_symbols_at};
    for (;;) {
        if (!state.stream())
            return 0;
        // The checksum and any following header start on a byte boundary.
        state.in.align();
        // Give back whole bytes still buffered.
        state.in.position -= static_cast<size_t>(state.in.count / 8);
        state.in.bits = 0;
        state.in.count = 0;
        if (input_size - state.in.position <= 4)
            break;
    }
    // Too much output has already failed in the block decoders; this refuses too little.
    return state.written == output_size;
}

// STORED must have 4 readable bytes. For empty data the sum is 1.
int adler32_verify(const unsigned char* stored, const unsigned char* data, size_t size)
{
    uint32_t expected = (static_cast<uint32_t>(stored[0]) << 24) | (static_cast<uint32_t>(stored[1]) << 16) |
                        (static_cast<uint32_t>(stored[2]) << 8) | stored[3];
    uint32_t a = 1;
    uint32_t b = 0;
    while (size > 0) {
        // 5552 bytes is the most that can be added before B could overflow 32 bits, so the costly
        // modulo runs once per chunk.
        size_t chunk = size < 5552 ? size : 5552;
        size -= chunk;
        while (chunk-- > 0) {
            a += *data++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return ((b << 16) | a) == expected;
}
