// zstd frames (RFC 8878) decoded into a buffer of known size. The whole
// output is the history window, and decoded literals are parked at the end
// of the output, which the sequences never overtake.
#include <string.h>

#include "allocator.h"
#include "decompress.h"
#include "support/stack_trace_decompress.h"

namespace {

// One state of a decode table: the symbol it yields and the way to the next state, which is
// next_base plus the value of the next BITS stream bits.
struct fse_entry {
    uint16_t next_base;
    uint8_t symbol;
    uint8_t bits;
};

// One entry for each pattern of huffman_bits bits. BITS is the real length of the code, so a short
// code fills several neighbouring entries.
struct huffman_entry {
    uint8_t symbol;
    uint8_t bits;
};

constexpr int huffman_max_bits = 11;
constexpr int weights_max_accuracy = 6;

// Work area layout in bytes.
constexpr size_t literal_length_table_at = 0;
// Sequence table entries take 4 bytes. At the highest accuracies passed to sequence_table, 9 for
// lengths and 8 for offsets, a table needs 2048 or 1024 bytes and fits its gap. The assertions
// below cover only the Huffman and weights tables, so raising those accuracies means checking
// these offsets by hand.
constexpr size_t match_length_table_at = 4096;
constexpr size_t offset_table_at = 8192;
constexpr size_t huffman_table_at = 10240;
// Shared by counts(), next_states() and weights(); the first two matter only until the table being
// built is finished.
constexpr size_t scratch_at = 14336;
constexpr size_t weights_table_at = 15360;
static_assert(huffman_table_at + (sizeof(huffman_entry) << huffman_max_bits) <= scratch_at);
static_assert(weights_table_at + (sizeof(fse_entry) << weights_max_accuracy) <= zstd_work_size);

// A length is the base of its code plus the value of that many extra bits: code 20 has base 24 and
// 2 extra bits, so it covers 24 to 27, and code 21 goes on at 28.
const uint32_t literal_length_base[36] = {0,  1,  2,   3,   4,   5,    6,    7,    8,    9,     10,    11,
                                          12, 13, 14,  15,  16,  18,   20,   22,   24,   28,    32,    40,
                                          48, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};
const uint8_t literal_length_extra[36] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  1,  1,
                                          1, 1, 2, 2, 3, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const uint32_t match_length_base[53] = {3,  4,   5,   6,   7,    8,    9,    10,   11,    12,    13,   14, 15, 16,
                                        17, 18,  19,  20,  21,   22,   23,   24,   25,    26,    27,   28, 29, 30,
                                        31, 32,  33,  34,  35,   37,   39,   41,   43,    47,    51,   59, 67, 83,
                                        99, 131, 259, 515, 1027, 2051, 4099, 8195, 16387, 32771, 65539};
const uint8_t match_length_extra[53] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0,  0,  0, 0,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  1,  1,  1, 1,
                                        2, 2, 3, 3, 4, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Counts for tables that a block does not describe. With -1 taking one cell, they add up to the
// table size: 64 for both length tables and 32 for offsets.
const int16_t literal_length_default[36] = {4, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,  1,  2,  2,
                                            2, 2, 2, 2, 2, 2, 2, 3, 2, 1, 1, 1, 1, 1, -1, -1, -1, -1};
const int16_t match_length_default[53] = {1, 4, 3, 2, 2, 2, 2, 2, 2, 1, 1,  1,  1,  1,  1,  1,  1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  1,  1,  1,  1,  1,  1, 1,
                                          1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1};
const int16_t offset_default[29] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 1,  1,  1,  1,  1, 1,
                                    1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1};

// VALUE must not be zero, for which the builtin is undefined; callers rule that out first.
// highest_bit(12) is 3.
int highest_bit(uint32_t value) { return 31 - __builtin_clz(value); }

uint32_t read_le(const unsigned char* at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

// A bit stream read from its end towards its start; bits below the start
// read as zero, and overrun shows as a negative count.
struct backward_bits {
    const unsigned char* bytes;
    // Number of unread bits, and at the same time the position just above the next one to read.
    long long remaining;

    bool start(const unsigned char* data, size_t size)
    {
        if (size == 0 || data[size - 1] == 0)
            return false;
        bytes = data;
        // The highest set bit of the last byte only marks the end and is not data. A single byte
        // 0x05 has its marker at bit 2, which leaves two data bits with the value 1.
        remaining = static_cast<long long>(size) * 8 - 8 + highest_bit(data[size - 1]);
        return true;
    }

    // Bits [from, from + n) as a number; bits at negative positions are 0.
    uint32_t bits_at(long long from, int n) const
    {
        uint32_t value = 0;
        for (int i = n - 1; i >= 0; --i) {
            long long bit = from + i;
            value <<= 1;
            // Bits below the start add zeros without touching memory, so a caller may read too far
            // and find out afterwards from the negative count.
            if (bit >= 0)
                value |= (bytes[bit >> 3] >> (bit & 7)) & 1u;
        }
        return value;
    }

    uint32_t read(int n)
    {
        if (n == 0)
            return 0;
        // The count drops first, so the N bits just below the old position are returned, the
        // highest of them as the top bit.
        remaining -= n;
        return bits_at(remaining, n);
    }

    // Looks ahead without moving: a Huffman code's length is known only after the table lookup,
    // and consume() then takes just that much.
    uint32_t peek(int n) const { return bits_at(remaining - n, n); }
    void consume(int n) { remaining -= n; }
};

struct fse_table {
    fse_entry* entries;
    int accuracy;
    // Set once the table has been built in the current frame, which lets a later block reuse it.
    bool ready;
};

// Builds a decode table from normalized counts (-1: "less than one").
bool build_fse_table(fse_table& table, const int16_t* counts, int symbols, int accuracy, uint16_t* next)
{
    int size = 1 << accuracy;
    int high = size - 1;
    for (int s = 0; s < symbols; ++s) {
        if (counts[s] == -1) {
            // Symbols with a probability below one take a single cell each, filled downwards from
            // the top; the spreading loop then stays at or below HIGH.
            table.entries[high--].symbol = static_cast<uint8_t>(s);
            next[s] = 1;
        } else {
            next[s] = static_cast<uint16_t>(counts[s]);
        }
    }
    // The step is odd for the table sizes used here, for example 32 + 8 + 3 = 43 for 64 cells. It
    // therefore shares no factor with the size and visits every cell once before coming back to 0.
    int step = (size >> 1) + (size >> 3) + 3;
    int mask = size - 1;
    int position = 0;
    for (int s = 0; s < symbols; ++s) {
        for (int i = 0; i < counts[s]; ++i) {
            table.entries[position].symbol = static_cast<uint8_t>(s);
            do
                position = (position + step) & mask;
            while (position > high);
        }
    }
    // The walk is back at 0 only when the counts fill the table exactly; otherwise some cells
    // would be unset or overwritten.
    if (position != 0)
        return false;
    for (int u = 0; u < size; ++u) {
        int s = table.entries[u].symbol;
        // The cells of a symbol with count c are numbered c to 2c - 1. For count 3 in 64 cells the
        // states 3, 4 and 5 get 5, 4 and 4 bits with bases 32, 0 and 16, so together they reach
        // each of the 64 states once.
        uint32_t state = next[s]++;
        int bits = accuracy - highest_bit(state);
        table.entries[u].bits = static_cast<uint8_t>(bits);
        table.entries[u].next_base = static_cast<uint16_t>((state << bits) - size);
    }
    table.accuracy = accuracy;
    table.ready = true;
    return true;
}

// Reads an FSE table description; *USED gets the bytes it took.
bool read_fse_description(const unsigned char* input, size_t size, int max_accuracy, int max_symbol, int16_t* counts,
                          int* symbols, int* accuracy_out, size_t* used)
{
    if (size == 0)
        return false;
    size_t bit = 0;
    // Reads low bits first and does not advance. Bits past the end are zero, which also ends the
    // repeat loop below; the checks on BIT catch the overrun later.
    auto read = [&](int n) -> uint32_t {
        uint32_t value = 0;
        for (int i = 0; i < n; ++i) {
            size_t at = bit + static_cast<size_t>(i);
            if ((at >> 3) < size)
                value |= static_cast<uint32_t>((input[at >> 3] >> (at & 7)) & 1u) << i;
        }
        return value;
    };
    int accuracy = static_cast<int>(read(4)) + 5;
    bit += 4;
    if (accuracy > max_accuracy)
        return false;
    // REMAINING is one more than the cells still to hand out, so 1 means that the table is full.
    // THRESHOLD is a power of two not above it, and BITS is the longest field needed for the next
    // count.
    int remaining = (1 << accuracy) + 1;
    int threshold = 1 << accuracy;
    int bits = accuracy + 1;
    int symbol = 0;
    bool previous_zero = false;
    while (remaining > 1 && symbol <= max_symbol) {
        if (previous_zero) {
            int repeat;
            for (;;) {
                // After a zero count, two-bit fields tell how many more zeros follow, and 3 means
                // three and another field: 3 then 1 adds four zeros.
                repeat = static_cast<int>(read(2));
                bit += 2;
                if (repeat != 3)
                    break;
                for (int i = 0; i < 3 && symbol <= max_symbol; ++i)
                    counts[symbol++] = 0;
            }
            for (int i = 0; i < repeat && symbol <= max_symbol; ++i)
                counts[symbol++] = 0;
            if (symbol > max_symbol)
                return false;
        }
        // Small values save one bit. With 64 cells free, remaining is 65 and max is 127 - 65 = 62:
        // a field whose low 6 bits are below 62 takes 6 bits, the others take 7, and those from 64
        // up have 62 subtracted.
        int max = (2 * threshold - 1) - remaining;
        int value = static_cast<int>(read(bits));
        if ((value & (threshold - 1)) < max) {
            value &= threshold - 1;
            bit += static_cast<size_t>(bits - 1);
        } else {
            value &= 2 * threshold - 1;
            if (value >= threshold)
                value -= max;
            bit += static_cast<size_t>(bits);
        }
        // The field holds the count plus one, so 0 stands for -1, which still uses up one cell.
        int count = value - 1;
        remaining -= count < 0 ? -count : count;
        counts[symbol++] = static_cast<int16_t>(count);
        previous_zero = count == 0;
        while (remaining < threshold) {
            --bits;
            threshold >>= 1;
        }
        if ((bit >> 3) > size)
            return false;
    }
    // The counts must fill the table exactly and the description must end inside the input;
    // running out of symbols first is an error.
    if (remaining != 1 || (bit + 7) / 8 > size)
        return false;
    *symbols = symbol;
    *accuracy_out = accuracy;
    *used = (bit + 7) / 8;
    return true;
}

// Decoder state for the whole input. WORK and OUTPUT belong to the caller. Written runs on across
// frames, while tables, repeat offsets and frame_start are renewed for each frame.
struct zstd_decoder {
    unsigned char* work;
    unsigned char* output;
    size_t output_size;
    size_t written;
    // Matches may not reach back beyond this point, so frames stay independent though they share
    // one output.
    size_t frame_start;
    uint32_t reps[3];
    fse_table literal_lengths;
    fse_table match_lengths;
    fse_table offsets;
    int huffman_bits;  // 0: no table in this frame yet

    huffman_entry* huffman() { return reinterpret_cast<huffman_entry*>(work + huffman_table_at); }
    int16_t* counts() { return reinterpret_cast<int16_t*>(work + scratch_at); }
    uint16_t* next_states() { return reinterpret_cast<uint16_t*>(work + scratch_at + 128); }
    unsigned char* weights() { return work + scratch_at + 256; }

    // Must run before the first block of each frame: the format starts the repeat offsets at 1, 4
    // and 8, and a table from the previous frame must not be reused.
    void start_frame()
    {
        frame_start = written;
        reps[0] = 1;
        reps[1] = 4;
        reps[2] = 8;
        literal_lengths = fse_table{reinterpret_cast<fse_entry*>(work + literal_length_table_at), 0, false};
        match_lengths = fse_table{reinterpret_cast<fse_entry*>(work + match_length_table_at), 0, false};
        offsets = fse_table{reinterpret_cast<fse_entry*>(work + offset_table_at), 0, false};
        huffman_bits = 0;
    }

    // Reads the Huffman weights; returns their count (without the last).
    int read_weights(const unsigned char* input, size_t size, size_t* used)
    {
        if (size == 0)
            return -1;
        unsigned header = input[0];
        unsigned char* weight = weights();
        if (header >= 128) {
            // Weights stored directly, two to a byte with the high half first: header 130 means
            // 130 - 127 = 3 weights in 2 bytes.
            int count = static_cast<int>(header) - 127;
            size_t bytes = static_cast<size_t>(count + 1) / 2;
            if (size - 1 < bytes)
                return -1;
            for (int i = 0; i < count; ++i) {
                unsigned byte = input[1 + i / 2];
                weight[i] = static_cast<unsigned char>(i % 2 == 0 ? byte >> 4 : byte & 0x0f);
            }
            *used = 1 + bytes;
            return count;
        }
        size_t compressed = header;
        if (compressed == 0 || size - 1 < compressed)
            return -1;
        const unsigned char* data = input + 1;
        int symbols = 0;
        int accuracy = 0;
        size_t description = 0;
        // Weights are themselves FSE coded. The table built for them has its own place in the work
        // area, so the sequence tables kept from earlier blocks survive.
        if (!read_fse_description(data, compressed, weights_max_accuracy, huffman_max_bits + 1, counts(), &symbols,
                                  &accuracy, &description))
            return -1;
        fse_table table{reinterpret_cast<fse_entry*>(work + weights_table_at), 0, false};
        if (!build_fse_table(table, counts(), symbols, accuracy, next_states()))
            return -1;
        backward_bits in{};
        if (!in.start(data + description, compressed - description))
            return -1;
        // Two states share the bit stream and take turns. When the update of one runs out of bits,
        // the other still holds one last symbol, which is written before stopping.
        uint32_t state1 = in.read(accuracy);
        uint32_t state2 = in.read(accuracy);
        int count = 0;
        for (;;) {
            // COUNT is even here, so a pass starts at 252 at the latest and adds up to three
            // weights. The total is at most 255, which leaves room for the implied last weight.
            if (count > 253)
                return -1;
            const fse_entry& a = table.entries[state1];
            weight[count++] = a.symbol;
            state1 = a.next_base + in.read(a.bits);
            if (in.remaining < 0) {
                weight[count++] = table.entries[state2].symbol;
                break;
            }
            const fse_entry& b = table.entries[state2];
            weight[count++] = b.symbol;
            state2 = b.next_base + in.read(b.bits);
            if (in.remaining < 0) {
                weight[count++] = table.entries[state1].symbol;
                break;
            }
        }
        *used = 1 + compressed;
        return count;
    }

    bool read_huffman_table(const unsigned char* input, size_t size, size_t* used)
    {
        int count = read_weights(input, size, used);
        if (count <= 0 || count > 255)
            return false;
        unsigned char* weight = weights();
        uint32_t total = 0;
        for (int i = 0; i < count; ++i) {
            if (weight[i] > huffman_max_bits)
                return false;
            if (weight[i] > 0)
                total += 1u << (weight[i] - 1);
        }
        if (total == 0)
            return false;
        // A weight w stands for 2^(w - 1) table entries. The last symbol's weight is not stored:
        // it fills the gap up to the next power of two, which must itself be a power of two. A
        // total of 6 gives 3 bits and a gap of 8 - 6 = 2, so the last weight is 2.
        int max_bits = highest_bit(total) + 1;
        if (max_bits > huffman_max_bits)
            return false;
        uint32_t rest = (1u << max_bits) - total;
        if ((rest & (rest - 1)) != 0)
            return false;
        weight[count++] = static_cast<unsigned char>(highest_bit(rest) + 1);
        uint32_t rank_start[huffman_max_bits + 2] = {};
        uint32_t rank_count[huffman_max_bits + 2] = {};
        for (int i = 0; i < count; ++i)
            ++rank_count[weight[i]];
        uint32_t position = 0;
        // Places the symbols by rising weight, so the longest codes come first in the table;
        // within a weight they follow symbol order.
        for (int w = 1; w <= max_bits; ++w) {
            rank_start[w] = position;
            position += rank_count[w] << (w - 1);
        }
        huffman_entry* table = huffman();
        for (int symbol = 0; symbol < count; ++symbol) {
            int w = weight[symbol];
            if (w == 0)
                continue;
            // A code of max_bits + 1 - w bits matches each pattern that begins with it, hence the
            // run of equal entries. With max_bits 3, weight 2 gives a 2-bit code and two entries.
            uint32_t length = 1u << (w - 1);
            for (uint32_t i = 0; i < length; ++i)
                table[rank_start[w] + i] =
                    huffman_entry{static_cast<uint8_t>(symbol), static_cast<uint8_t>(max_bits + 1 - w)};
            rank_start[w] += length;
        }
        huffman_bits = max_bits;
        return true;
    }

    bool huffman_stream(const unsigned char* input, size_t size, unsigned char* out, size_t count)
    {
        backward_bits in{};
        if (!in.start(input, size))
            return false;
        const huffman_entry* table = huffman();
        for (size_t i = 0; i < count; ++i) {
            // Near the end fewer than huffman_bits bits may be left; peek fills up with zeros, and
            // only the real code length is subtracted.
            const huffman_entry& entry = table[in.peek(huffman_bits)];
            out[i] = entry.symbol;
            in.consume(entry.bits);
            if (in.remaining < 0)
                return false;
        }
        // COUNT symbols must use up the stream to the last bit; leftover bits mean damaged data.
        return in.remaining == 0;
    }

    // Decodes the literals section; *LITERALS points at them afterwards.
    bool literals_section(const unsigned char* input, size_t size, const unsigned char** literals,
                          size_t* literal_count, size_t* used)
    {
        if (size == 0)
            return false;
        unsigned type = input[0] & 3;
        unsigned format = (input[0] >> 2) & 3;
        if (type <= 1) {
            size_t header;
            size_t count;
            // Only the lowest bit of the size format counts in the one-byte form, so the size
            // starts at bit 3 there and at bit 4 in the longer ones.
            if (format == 0 || format == 2) {
                header = 1;
                count = input[0] >> 3;
            } else if (format == 1) {
                header = 2;
                if (size < 2)
                    return false;
                count = read_le(input, 2) >> 4;
            } else {
                header = 3;
                if (size < 3)
                    return false;
                count = read_le(input, 3) >> 4;
            }
            // Literals must fit in the rest of the output. copy_match relies on this, as it
            // subtracts the literals still waiting from the free space.
            if (count > output_size - written)
                return false;
            if (type == 0) {
                if (size - header < count)
                    return false;
                *literals = input + header;
                *used = header + count;
            } else {
                if (size - header < 1)
                    return false;
                // Raw literals are used straight from the input, but a repeated byte is spread out
                // at the end of the output, so that both kinds can be copied the same way.
                unsigned char* park = output + output_size - count;
                memset(park, input[header], count);
                *literals = park;
                *used = header + 1;
            }
            *literal_count = count;
            return true;
        }
        // Indexed by the size format. Both sizes follow four flag bits, and the header holds them
        // exactly: 4 + 2 * 10 = 24 bits in 3 bytes, 4 + 2 * 18 = 40 bits in 5.
        static const int header_bytes[4] = {3, 3, 4, 5};
        static const int size_bits[4] = {10, 10, 14, 18};
        size_t header = static_cast<size_t>(header_bytes[format]);
        if (size < header)
            return false;
        uint64_t bits = 0;
        for (size_t i = header; i-- > 0;)
            bits = (bits << 8) | input[i];
        int n = size_bits[format];
        size_t regenerated = static_cast<size_t>((bits >> 4) & ((1u << n) - 1));
        size_t compressed = static_cast<size_t>((bits >> (4 + n)) & ((1u << n) - 1));
        if (size - header < compressed || regenerated > output_size - written)
            return false;
        const unsigned char* data = input + header;
        size_t tree = 0;
        if (type == 2) {
            if (!read_huffman_table(data, compressed, &tree))
                return false;
        } else if (huffman_bits == 0) {
            return false;
        }
        data += tree;
        size_t streams_size = compressed - tree;
        unsigned char* park = output + output_size - regenerated;
        if (format == 0) {
            if (!huffman_stream(data, streams_size, park, regenerated))
                return false;
        } else {
            if (streams_size < 6)
                return false;
            size_t sizes[4];
            sizes[0] = read_le(data, 2);
            sizes[1] = read_le(data + 2, 2);
            sizes[2] = read_le(data + 4, 2);
            size_t first_three = sizes[0] + sizes[1] + sizes[2];
            if (streams_size - 6 < first_three)
                return false;
            sizes[3] = streams_size - 6 - first_three;
            // The first three of the four streams give a rounded-up quarter each and the last
            // gives the rest: 10 literals split into 3, 3, 3 and 1. If three quarters exceed the
            // total, as with 5 literals, the block is refused, since the last count would wrap.
            size_t segment = (regenerated + 3) / 4;
            if (segment * 3 > regenerated)
                return false;
            const unsigned char* stream = data + 6;
            for (int i = 0; i < 4; ++i) {
                size_t count = i < 3 ? segment : regenerated - 3 * segment;
                if (!huffman_stream(stream, sizes[i], park + segment * static_cast<size_t>(i), count))
                    return false;
                stream += sizes[i];
            }
        }
        *literals = park;
        *literal_count = regenerated;
        *used = header + compressed;
        return true;
    }

    // Prepares one of the three sequence tables as MODE says: 0 takes the predefined counts, 1 a
    // single symbol, 2 a description in the input, and 3 keeps the previous table. *USED is how
    // far the caller must advance.
    bool sequence_table(unsigned mode, fse_table& table, const int16_t* defaults, int default_symbols,
                        int default_accuracy, int max_accuracy, int max_symbol, const unsigned char* input, size_t size,
                        size_t* used)
    {
        *used = 0;
        if (mode == 0)
            return build_fse_table(table, defaults, default_symbols, default_accuracy, next_states());
        if (mode == 1) {
            if (size < 1 || input[0] > max_symbol)
                return false;
            // One state that reads no bits and leads back to itself, so each sequence gets the
            // same symbol.
            table.entries[0] = fse_entry{0, input[0], 0};
            table.accuracy = 0;
            table.ready = true;
            *used = 1;
            return true;
        }
        if (mode == 2) {
            int symbols = 0;
            int accuracy = 0;
            if (!read_fse_description(input, size, max_accuracy, max_symbol, counts(), &symbols, &accuracy, used))
                return false;
            return build_fse_table(table, counts(), symbols, accuracy, next_states());
        }
        // Nothing is read; the table must have been built earlier in this frame, in any of the
        // other modes.
        return table.ready;
    }

    // Moves COUNT literals to the write position and advances LITERALS and LEFT for the caller.
    // Source and target may overlap when the literals are parked, so memcpy would not do.
    bool copy_literals(const unsigned char*& literals, size_t& left, size_t count)
    {
        if (count > left || count > output_size - written)
            return false;
        // The parked literals lie at or after the write position.
        memmove(output + written, literals, count);
        written += count;
        literals += count;
        left -= count;
        return true;
    }

    bool copy_match(size_t offset, size_t length, size_t literals_left)
    {
        // A match may start only inside the current frame and must leave room for the literals not
        // yet copied; writing further would overwrite them where they are parked.
        if (offset == 0 || offset > written - frame_start || length > output_size - written - literals_left)
            return false;
        unsigned char* to = output + written;
        const unsigned char* from = to - offset;
        // Goes byte by byte in rising order because a match may overlap its own output: with
        // offset 1, each byte copies the one just written and so repeats it.
        for (size_t i = 0; i < length; ++i)
            to[i] = from[i];
        written += length;
        return true;
    }

    // Turns a coded offset into a distance and updates the three recent ones. Values above 3 are
    // new distances plus 3; 1 to 3 pick a recent one.
    uint32_t repeat_offset(uint32_t value, uint32_t literal_length)
    {
        if (value > 3) {
            uint32_t offset = value - 3;
            reps[2] = reps[1];
            reps[1] = reps[0];
            reps[0] = offset;
            return offset;
        }
        // With no literals before the match, the choice moves on by one. From 1, 4, 8, value 2
        // after some literals gives 4 and leaves 4, 1, 8; without literals it gives 8 and leaves
        // 8, 1, 4.
        uint32_t index = value - 1 + (literal_length == 0 ? 1 : 0);
        if (index == 0)
            return reps[0];
        // Index 3 means the latest offset less one. That can come out as 0, which copy_match
        // refuses.
        uint32_t offset = index == 3 ? reps[0] - 1 : reps[index];
        if (index != 1)
            reps[2] = reps[1];
        reps[1] = reps[0];
        reps[0] = offset;
        return offset;
    }

    // Decodes one compressed block: literals first, then the sequence count, the three tables and
    // the backward bit stream. Each sequence copies some literals and then a match; literals left
    // over at the end are copied last.
    bool compressed_block(const unsigned char* input, size_t size)
    {
        const unsigned char* literals = nullptr;
        size_t literal_count = 0;
        size_t used = 0;
        if (!literals_section(input, size, &literals, &literal_count, &used))
            return false;
        input += used;
        size -= used;
        if (size == 0)
            return false;
        size_t sequences = input[0];
        size_t header = 1;
        // Counts from 128 up take a second byte: 0x81 0x02 gives (1 << 8) + 2 = 258. A first byte
        // of 255 adds 0x7f00 to a two-byte number.
        if (sequences >= 128 && sequences < 255) {
            if (size < 2)
                return false;
            sequences = ((sequences - 128) << 8) + input[1];
            header = 2;
        } else if (sequences == 255) {
            if (size < 3)
                return false;
            sequences = input[1] + (static_cast<size_t>(input[2]) << 8) + 0x7f00;
            header = 3;
        }
        input += header;
        size -= header;
        // Without sequences the block is nothing but literals, and no bytes may follow the count.
        // LITERAL_COUNT goes in by reference and by value, so all of them are copied.
        if (sequences == 0)
            return size == 0 && copy_literals(literals, literal_count, literal_count);
        if (size == 0)
            return false;
        unsigned modes = input[0];
        if ((modes & 3) != 0)
            return false;
        ++input;
        --size;
        // The tables lie in the input in the order literal lengths, offsets, match lengths; each
        // one starts where the previous ended.
        if (!sequence_table(modes >> 6, literal_lengths, literal_length_default, 36, 6, 9, 35, input, size, &used))
            return false;
        input += used;
        size -= used;
        if (!sequence_table((modes >> 4) & 3, offsets, offset_default, 29, 5, 8, 31, input, size, &used))
            return false;
        input += used;
        size -= used;
        if (!sequence_table((modes >> 2) & 3, match_lengths, match_length_default, 53, 6, 9, 52, input, size, &used))
            return false;
        input += used;
        size -= used;

        backward_bits in{};
        if (!in.start(input, size))
            return false;
        // The initial states are read in the same order as the tables, each with as many bits as
        // its table's accuracy.
        uint32_t ll_state = in.read(literal_lengths.accuracy);
        uint32_t of_state = in.read(offsets.accuracy);
        uint32_t ml_state = in.read(match_lengths.accuracy);
        for (size_t n = 0; n < sequences; ++n) {
            const fse_entry& ll = literal_lengths.entries[ll_state];
            const fse_entry& of = offsets.entries[of_state];
            const fse_entry& ml = match_lengths.entries[ml_state];
            // Guards the base and extra arrays, which have 36 and 53 entries, and keeps the shift
            // below within 32 bits.
            if (ll.symbol > 35 || ml.symbol > 52 || of.symbol > 31)
                return false;
            // The order of these reads is fixed by the format: extra bits for offset, match length
            // and literal length, then the state updates for literal length, match length and
            // offset. Swapping two of them would shift every later value.
            uint32_t offset_value = (1u << of.symbol) + in.read(of.symbol);
            uint32_t match_length = match_length_base[ml.symbol] + in.read(match_length_extra[ml.symbol]);
            uint32_t literal_length = literal_length_base[ll.symbol] + in.read(literal_length_extra[ll.symbol]);
            // The last sequence has no successor, so no update bits are stored for it; reading
            // some would make the count negative.
            if (n + 1 < sequences) {
                ll_state = ll.next_base + in.read(ll.bits);
                ml_state = ml.next_base + in.read(ml.bits);
                of_state = of.next_base + in.read(of.bits);
            }
            if (in.remaining < 0)
                return false;
            uint32_t offset = repeat_offset(offset_value, literal_length);
            if (!copy_literals(literals, literal_count, literal_length) ||
                !copy_match(offset, match_length, literal_count))
                return false;
        }
        // The sequences must use up the bit stream exactly.
        if (in.remaining != 0)
            return false;
        return copy_literals(literals, literal_count, literal_count);
    }

    // Decodes one frame at INPUT; *USED gets its size.
    bool frame(const unsigned char* input, size_t size, size_t* used)
    {
        if (size < 5)
            return false;
        unsigned descriptor = input[4];
        // Refuses frames that name a dictionary (low two bits) or set the reserved bit.
        if ((descriptor & 0x0b) != 0)
            return false;
        bool single_segment = (descriptor & 0x20) != 0;
        unsigned size_flag = descriptor >> 6;
        size_t position = 5;
        // Frames without the single-segment flag carry a window descriptor;
        // the whole output is the window here, so it needs no check.
        if (!single_segment)
            ++position;
        if (size < position)
            return false;
        static const int size_bytes[4] = {0, 2, 4, 8};
        // The size flag selects 0, 2, 4 or 8 bytes, but a single-segment frame always states its
        // size and uses one byte for flag 0.
        int content_bytes = size_flag == 0 && single_segment ? 1 : size_bytes[size_flag];
        if (size - position < static_cast<size_t>(content_bytes))
            return false;
        bool have_content_size = content_bytes > 0;
        uint64_t content_size = 0;
        for (int i = content_bytes - 1; i >= 0; --i)
            content_size = (content_size << 8) | input[position + static_cast<size_t>(i)];
        // The two-byte form starts where the one-byte form ends: a stored 0 means 256.
        if (content_bytes == 2)
            content_size += 256;
        position += static_cast<size_t>(content_bytes);
        if (have_content_size && content_size > output_size - written)
            return false;
        start_frame();
        for (;;) {
            if (size - position < 3)
                return false;
            // The three-byte header has the last-block flag in bit 0, the type in bits 1 and 2 and
            // the size above. For a repeated byte the size is the output length, and only one
            // input byte follows.
            uint32_t header = read_le(input + position, 3);
            position += 3;
            bool last = (header & 1) != 0;
            unsigned type = (header >> 1) & 3;
            size_t block_size = header >> 3;
            if (type == 0) {
                if (size - position < block_size || output_size - written < block_size)
                    return false;
                memcpy(output + written, input + position, block_size);
                written += block_size;
                position += block_size;
            } else if (type == 1) {
                if (size - position < 1 || output_size - written < block_size)
                    return false;
                memset(output + written, input[position], block_size);
                written += block_size;
                position += 1;
            } else if (type == 2) {
                if (size - position < block_size || !compressed_block(input + position, block_size))
                    return false;
                position += block_size;
            } else {
                return false;
            }
            if (last)
                break;
        }
        if ((descriptor & 0x04) != 0) {
            if (size - position < 4)
                return false;
            // The frame's checksum field counts towards *USED, so that the next frame is looked
            // for in the right place.
            position += 4;
        }
        // A stated content size must match what this frame alone produced, not the total of all
        // frames.
        if (have_content_size && written - frame_start != content_size)
            return false;
        *used = position;
        return true;
    }
};

bool is_frame_magic(const unsigned char* at)
{
    return at[0] == 0x28 && at[1] == 0xb5 && at[2] == 0x2f && at[3] == 0xfd;
}

bool is_skippable_magic(const unsigned char* at)
{
    // Sixteen magic numbers mark skippable frames; the low half of the first byte is free.
    return (at[0] & 0xf0) == 0x50 && at[1] == 0x2a && at[2] == 0x4d && at[3] == 0x18;
}

}  // namespace

// Decodes all frames in INPUT one after another into OUTPUT, which must come out exactly full.
// WORK needs zstd_work_size bytes, aligned for the 16-bit tables placed in it. After a failure,
// OUTPUT may be partly written.
int zstd_decode_into(const unsigned char* input, size_t input_size, unsigned char* work, unsigned char* output,
                     size_t output_size)
{
    zstd_decoder decoder{};
    decoder.work = work;
    decoder.output = output;
    decoder.output_size = output_size;
    size_t position = 0;
    bool any_frame = false;
    while (position < input_size) {
        size_t left = input_size - position;
        // A skippable frame needs 8 bytes for magic and length. Fewer are accepted only when a
        // real frame starts here with at least its descriptor byte.
        if (left < 8 && !(left >= 5 && is_frame_magic(input + position)))
            return 0;
        const unsigned char* at = input + position;
        if (is_skippable_magic(at)) {
            size_t skip = read_le(at + 4, 4);
            if (left - 8 < skip)
                return 0;
            position += 8 + skip;
            continue;
        }
        if (!is_frame_magic(at))
            return 0;
        size_t used = 0;
        if (!decoder.frame(at, left, &used))
            return 0;
        any_frame = true;
        position += used;
    }
    // Input made up only of skippable frames, or none at all, is a failure even when no output is
    // expected.
    return any_frame && decoder.written == output_size;
}

// Supplies the work area for zstd_decode_into; the output buffer stays the caller's in either
// case.
int zstd_buffer_decode(stack_trace_state* state, const unsigned char* input, size_t input_size,
                       stack_trace_error_callback error_callback, void* data, unsigned char* output, size_t output_size)
{
    void* work = stack_trace_alloc(state, zstd_work_size, error_callback, data);
    if (work == nullptr)
        return 0;
    int ok = zstd_decode_into(input, input_size, static_cast<unsigned char*>(work), output, output_size);
    stack_trace_free(state, work, zstd_work_size, error_callback, data);
    return ok;
}
