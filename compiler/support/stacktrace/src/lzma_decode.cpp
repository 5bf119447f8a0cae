#include "lzma_decode.h"

#include <string.h>

namespace {

constexpr int states = 12;
constexpr int position_states_max = 16;
constexpr int full_distances = 128;
constexpr int end_position_model = 14;
constexpr int align_bits = 4;
constexpr int min_match = 2;

// Offsets of the probability groups.
constexpr int is_match_at = 0;
constexpr int is_rep_at = is_match_at + states * position_states_max;
constexpr int is_rep_g0_at = is_rep_at + states;
constexpr int is_rep_g1_at = is_rep_g0_at + states;
constexpr int is_rep_g2_at = is_rep_g1_at + states;
constexpr int is_rep0_long_at = is_rep_g2_at + states;
constexpr int slot_at = is_rep0_long_at + states * position_states_max;
constexpr int special_at = slot_at + 4 * 64;
constexpr int align_at = special_at + full_distances - end_position_model;
constexpr int length_size = 2 + 16 * 8 + 16 * 8 + 256;
constexpr int match_length_at = align_at + (1 << align_bits);
constexpr int rep_length_at = match_length_at + length_size;
constexpr int literal_at = rep_length_at + length_size;
static_assert(literal_at + (0x300 << 4) == lzma_probability_count);

struct range_decoder {
    const unsigned char* input;
    size_t size;
    size_t position;
    uint32_t range;
    uint32_t code;
    bool overrun;

    unsigned char next()
    {
        if (position >= size) {
            overrun = true;
            return 0;
        }
        return input[position++];
    }

    bool start(const unsigned char* in, size_t n)
    {
        input = in;
        size = n;
        position = 0;
        overrun = false;
        range = 0xffffffff;
        code = 0;
        if (next() != 0)
            return false;
        for (int i = 0; i < 4; ++i)
            code = (code << 8) | next();
        return !overrun && code != range;
    }

    void normalize()
    {
        if (range < (1u << 24)) {
            range <<= 8;
            code = (code << 8) | next();
        }
    }

    unsigned bit(uint16_t* probability)
    {
        normalize();
        uint32_t bound = (range >> 11) * *probability;
        if (code < bound) {
            range = bound;
            *probability = static_cast<uint16_t>(*probability + ((2048 - *probability) >> 5));
            return 0;
        }
        range -= bound;
        code -= bound;
        *probability = static_cast<uint16_t>(*probability - (*probability >> 5));
        return 1;
    }

    unsigned direct(int count)
    {
        unsigned result = 0;
        while (count-- > 0) {
            normalize();
            range >>= 1;
            unsigned b = code >= range ? 1 : 0;
            if (b)
                code -= range;
            result = (result << 1) | b;
        }
        return result;
    }

    unsigned tree(uint16_t* probabilities, int bits)
    {
        unsigned m = 1;
        for (int i = 0; i < bits; ++i)
            m = (m << 1) | bit(probabilities + m);
        return m - (1u << bits);
    }

    unsigned reverse_tree(uint16_t* probabilities, int bits)
    {
        unsigned m = 1;
        unsigned symbol = 0;
        for (int i = 0; i < bits; ++i) {
            unsigned b = bit(probabilities + m);
            m = (m << 1) | b;
            symbol |= b << i;
        }
        return symbol;
    }
};

struct lzma_decoder {
    uint16_t* p;
    unsigned char* output;
    size_t output_size;
    size_t written;
    size_t dictionary_start;
    int lc, lp, pb;
    bool have_properties;
    bool have_state;
    unsigned state;
    uint32_t reps[4];
    range_decoder rc;

    void reset_state()
    {
        for (size_t i = 0; i < lzma_probability_count; ++i)
            p[i] = 1024;
        state = 0;
        reps[0] = reps[1] = reps[2] = reps[3] = 0;
        have_state = true;
    }

    bool set_properties(unsigned byte)
    {
        if (byte > 224)
            return false;
        lc = static_cast<int>(byte % 9);
        byte /= 9;
        lp = static_cast<int>(byte % 5);
        pb = static_cast<int>(byte / 5);
        if (lc + lp > 4)
            return false;
        have_properties = true;
        return true;
    }

    unsigned length(int at, unsigned position_state)
    {
        uint16_t* q = p + at;
        if (!rc.bit(q))
            return rc.tree(q + 2 + position_state * 8, 3);
        if (!rc.bit(q + 1))
            return 8 + rc.tree(q + 2 + 128 + position_state * 8, 3);
        return 16 + rc.tree(q + 2 + 256, 8);
    }

    uint32_t distance(unsigned len)
    {
        unsigned len_state = len < 3 ? len : 3;
        unsigned slot = rc.tree(p + slot_at + len_state * 64, 6);
        if (slot < 4)
            return slot;
        int direct_bits = static_cast<int>(slot >> 1) - 1;
        uint32_t dist = (2 | (slot & 1)) << direct_bits;
        if (slot < end_position_model)
            return dist + rc.reverse_tree(p + special_at + dist - slot - 1, direct_bits);
        dist += rc.direct(direct_bits - align_bits) << align_bits;
        return dist + rc.reverse_tree(p + align_at, align_bits);
    }

    void literal(size_t end)
    {
        (void)end;
        unsigned previous = written > dictionary_start ? output[written - 1] : 0;
        unsigned literal_state =
            ((static_cast<unsigned>(written - dictionary_start) & ((1u << lp) - 1)) << lc) + (previous >> (8 - lc));
        uint16_t* q = p + literal_at + 0x300 * literal_state;
        unsigned symbol = 1;
        if (state >= 7 && reps[0] < written - dictionary_start) {
            unsigned match = output[written - reps[0] - 1];
            while (symbol < 0x100) {
                unsigned match_bit = (match >> 7) & 1;
                match <<= 1;
                unsigned b = rc.bit(q + ((1 + match_bit) << 8) + symbol);
                symbol = (symbol << 1) | b;
                if (b != match_bit)
                    break;
            }
        }
        while (symbol < 0x100)
            symbol = (symbol << 1) | rc.bit(q + symbol);
        output[written++] = static_cast<unsigned char>(symbol);
        state = state < 4 ? 0 : state < 10 ? state - 3 : state - 6;
    }

    bool copy(uint32_t dist, size_t len, size_t end)
    {
        if (dist >= written - dictionary_start || len > end - written)
            return false;
        unsigned char* to = output + written;
        const unsigned char* from = to - dist - 1;
        for (size_t i = 0; i < len; ++i)
            to[i] = from[i];
        written += len;
        return true;
    }

    // Decodes one LZMA chunk until END bytes of output are written.
    bool chunk(size_t end)
    {
        unsigned position_mask = (1u << pb) - 1;
        while (written < end) {
            unsigned position_state = static_cast<unsigned>(written - dictionary_start) & position_mask;
            if (!rc.bit(p + is_match_at + state * position_states_max + position_state)) {
                literal(end);
                continue;
            }
            unsigned len;
            if (!rc.bit(p + is_rep_at + state)) {
                reps[3] = reps[2];
                reps[2] = reps[1];
                reps[1] = reps[0];
                len = length(match_length_at, position_state);
                state = state < 7 ? 7 : 10;
                reps[0] = distance(len);
                if (reps[0] == 0xffffffff)
                    return false;
            } else {
                if (!rc.bit(p + is_rep_g0_at + state)) {
                    if (!rc.bit(p + is_rep0_long_at + state * position_states_max + position_state)) {
                        state = state < 7 ? 9 : 11;
                        if (!copy(reps[0], 1, end))
                            return false;
                        continue;
                    }
                } else {
                    uint32_t dist;
                    if (!rc.bit(p + is_rep_g1_at + state)) {
                        dist = reps[1];
                    } else {
                        if (!rc.bit(p + is_rep_g2_at + state)) {
                            dist = reps[2];
                        } else {
                            dist = reps[3];
                            reps[3] = reps[2];
                        }
                        reps[2] = reps[1];
                    }
                    reps[1] = reps[0];
                    reps[0] = dist;
                }
                len = length(rep_length_at, position_state);
                state = state < 7 ? 8 : 11;
            }
            if (rc.overrun || !copy(reps[0], len + min_match, end))
                return false;
        }
        return !rc.overrun;
    }
};

unsigned read_be16(const unsigned char* at) { return (static_cast<unsigned>(at[0]) << 8) | at[1]; }

}  // namespace

int lzma2_decode(const unsigned char* input, size_t input_size, uint16_t* probabilities, unsigned char* output,
                 size_t output_size, size_t* consumed)
{
    lzma_decoder decoder{};
    decoder.p = probabilities;
    decoder.output = output;
    decoder.output_size = output_size;
    size_t position = 0;
    for (;;) {
        if (position >= input_size)
            return 0;
        unsigned control = input[position++];
        if (control == 0)
            break;
        if (control == 1 || control == 2) {
            if (input_size - position < 2)
                return 0;
            size_t size = read_be16(input + position) + 1;
            position += 2;
            if (control == 1)
                decoder.dictionary_start = decoder.written;
            if (input_size - position < size || output_size - decoder.written < size)
                return 0;
            memcpy(output + decoder.written, input + position, size);
            decoder.written += size;
            position += size;
            continue;
        }
        if (control < 0x80)
            return 0;
        if (input_size - position < 4)
            return 0;
        size_t unpacked = ((static_cast<size_t>(control & 0x1f) << 16) | read_be16(input + position)) + 1;
        size_t packed = read_be16(input + position + 2) + 1;
        position += 4;
        if (control >= 0xe0)
            decoder.dictionary_start = decoder.written;
        if (control >= 0xc0) {
            if (position >= input_size || !decoder.set_properties(input[position++]))
                return 0;
        }
        if (!decoder.have_properties)
            return 0;
        if (control >= 0xa0)
            decoder.reset_state();
        else if (!decoder.have_state)
            return 0;
        if (input_size - position < packed || output_size - decoder.written < unpacked)
            return 0;
        if (!decoder.rc.start(input + position, packed))
            return 0;
        if (!decoder.chunk(decoder.written + unpacked))
            return 0;
        position += packed;
    }
    *consumed = position;
    return decoder.written == output_size;
}
