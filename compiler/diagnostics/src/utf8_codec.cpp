// UTF-8 decoding and encoding of one character.

#include "diagnostics/utf8_codec.h"

#include <cerrno>

namespace {

// The least value that needs a sequence of the index's length.
constexpr uint32_t shortest_form_minimum[] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

size_t sequence_length(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if ((lead & 0xFC) == 0xF8)
        return 5;
    if ((lead & 0xFE) == 0xFC)
        return 6;
    return 0;
}

}  // namespace

int utf8_decode_char(const unsigned char** input, size_t* left, uint32_t* value)
{
    if (*left == 0)
        return EINVAL;
    const unsigned char* p = *input;
    if (p[0] < 0x80) {
        *value = p[0];
        ++*input;
        --*left;
        return 0;
    }
    const size_t length = sequence_length(p[0]);
    if (length == 0)
        return EILSEQ;
    if (length > *left)
        return EINVAL;

    uint32_t result = p[0] & ((1u << (7 - length)) - 1);
    for (size_t i = 1; i < length; i++) {
        if ((p[i] & 0xC0) != 0x80)
            return EILSEQ;
        result = (result << 6) | (p[i] & 0x3F);
    }
    if (result < shortest_form_minimum[length])
        return EILSEQ;
    if (result >= 0xD800 && result <= 0xDFFF)
        return EILSEQ;

    *value = result;
    *input += length;
    *left -= length;
    return 0;
}

int utf8_encode_char(uint32_t value, unsigned char** output, size_t* room)
{
    if (value < 0x80) {
        if (*room < 1)
            return E2BIG;
        *(*output)++ = static_cast<unsigned char>(value);
        --*room;
        return 0;
    }
    // Six bytes carry at most 31 bits.
    if (value > 0x7FFFFFFF)
        return EILSEQ;

    // Continuation bytes from the end, until the rest fits beside the marker
    // of a lead byte of that length.
    unsigned char encoded[6];
    size_t length = 0;
    uint32_t lead_limit = 0x40;  // values below this fit in the lead byte
    unsigned char marker = 0x80;
    do {
        encoded[5 - length++] = static_cast<unsigned char>(0x80 | (value & 0x3F));
        value >>= 6;
        lead_limit >>= 1;
        marker = static_cast<unsigned char>(0x80 | (marker >> 1));
    } while (value >= lead_limit);
    encoded[5 - length++] = static_cast<unsigned char>(marker | value);

    if (*room < length)
        return E2BIG;
    for (size_t i = 0; i < length; i++)
        (*output)[i] = encoded[6 - length + i];
    *output += length;
    *room -= length;
    return 0;
}
