// The conversion functions: a plain copy, the host's iconv, and the four
// built-in converters between UTF-8 and UTF-16 or UTF-32.

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "charset_buffer.h"
#include "diagnostics/utf8_codec.h"
#include "support/alloc_or_exit.h"

namespace {

// Bytes added each time a converter runs out of room; it exceeds the longest single character, so
// one step is enough for a retry in convert_each.
constexpr size_t GROWTH_STEP = 256;

// For the built-in converters the descriptor argument only carries the byte order and is never
// handed to iconv.
bool big_endian(iconv_t descriptor) { return descriptor == CHARSET_BIG_ENDIAN; }

// Writes the low bytes of value in the wanted order: 0x20AC in two bytes gives 20 AC when big, AC
// 20 when little.
void put_unit(unsigned char* out, uint32_t value, int bytes, bool big)
{
    for (int i = 0; i < bytes; i++) {
        const int shift = 8 * (big ? bytes - 1 - i : i);
        out[i] = static_cast<unsigned char>(value >> shift);
    }
}

// The inverse of put_unit. Working byte by byte means that the input needs no alignment and the
// host's byte order does not matter.
uint32_t get_unit(const unsigned char* in, int bytes, bool big)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; i++) {
        const int shift = 8 * (big ? bytes - 1 - i : i);
        value |= uint32_t(in[i]) << shift;
    }
    return value;
}

// Converts one character: 0 and both positions moved, or an error number
// with nothing moved (E2BIG when the output lacks room).
typedef int (*one_character)(bool big, const unsigned char** in, size_t* left, unsigned char** out, size_t* room);

int one_utf8_to_utf32(bool big, const unsigned char** in, size_t* left, unsigned char** out, size_t* room)
{
    // Decoding moves local copies, and the caller's positions change only after the output is
    // written. On E2BIG the same character can therefore be decoded again after the buffer has
    // grown.
    const unsigned char* p = *in;
    size_t n = *left;
    uint32_t value;
    if (int error = utf8_decode_char(&p, &n, &value))
        return error;
    if (*room < 4)
        return E2BIG;
    put_unit(*out, value, 4, big);
    *out += 4;
    *room -= 4;
    *in = p;
    *left = n;
    return 0;
}

int one_utf8_to_utf16(bool big, const unsigned char** in, size_t* left, unsigned char** out, size_t* room)
{
    const unsigned char* p = *in;
    size_t n = *left;
    uint32_t value;
    if (int error = utf8_decode_char(&p, &n, &value))
        return error;
    // A surrogate pair can express at most 0x10FFFF (DBFF DFFF), so larger values have no UTF-16
    // form.
    if (value > 0x10FFFF)
        return EILSEQ;
    if (value > 0xFFFF) {
        if (*room < 4)
            return E2BIG;
        // For 0x1F600 the offset is 0xF600; its upper bits, 0x3D, give the high surrogate D83D.
        // The low ten bits, 0x200, give DE00. They can be taken from value itself because
        // subtracting 0x10000 does not change them.
        put_unit(*out, ((value - 0x10000) >> 10) + 0xD800, 2, big);
        put_unit(*out + 2, (value & 0x3FF) | 0xDC00, 2, big);
        *out += 4;
        *room -= 4;
    } else {
        if (*room < 2)
            return E2BIG;
        put_unit(*out, value, 2, big);
        *out += 2;
        *room -= 2;
    }
    *in = p;
    *left = n;
    return 0;
}

int one_utf16_to_utf8(bool big, const unsigned char** in, size_t* left, unsigned char** out, size_t* room)
{
    // EINVAL marks input that ends inside a character, as iconv does, while EILSEQ marks a
    // sequence that is wrong however much input follows.
    if (*left < 2)
        return EINVAL;
    uint32_t value = get_unit(*in, 2, big);
    size_t consumed = 2;
    // A low surrogate may only follow a high one, so it is an error in first place.
    if (value >= 0xDC00 && value <= 0xDFFF)
        return EILSEQ;
    if (value >= 0xD800 && value <= 0xDBFF) {
        if (*left < 4)
            return EINVAL;
        const uint32_t low = get_unit(*in + 2, 2, big);
        if (low < 0xDC00 || low > 0xDFFF)
            return EILSEQ;
        // Undoes the split: D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
        value = (value - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
        consumed = 4;
    }
    // The input position moves only after encoding succeeds, which keeps a retry on E2BIG
    // possible.
    if (int error = utf8_encode_char(value, out, room))
        return error;
    *in += consumed;
    *left -= consumed;
    return 0;
}

int one_utf32_to_utf8(bool big, const unsigned char** in, size_t* left, unsigned char** out, size_t* room)
{
    if (*left < 4)
        return EINVAL;
    const uint32_t value = get_unit(*in, 4, big);
    // Surrogate values are not characters by themselves and are refused in UTF-32 input.
    if (value >= 0x7FFFFFFF || (value >= 0xD800 && value <= 0xDFFF))
        return EILSEQ;
    if (int error = utf8_encode_char(value, out, room))
        return error;
    *in += 4;
    *left -= 4;
    return 0;
}

// Runs one converter over the whole input, appending to the buffer. On failure it returns false
// with the cause in errno, and the characters converted before the bad one stay counted in used.
// Empty input succeeds without touching the buffer.
bool convert_each(one_character convert, iconv_t descriptor, const unsigned char* input, size_t length,
                  charset_conversion_buffer* buffer)
{
    const bool big = big_endian(descriptor);
    while (length > 0) {
        // Recomputed on each round because growing may move the text.
        unsigned char* out = buffer->text + buffer->used;
        size_t room = buffer->allocated - buffer->used;
        const int error = convert(big, &input, &length, &out, &room);
        buffer->used = size_t(out - buffer->text);
        if (error == E2BIG) {
            charset_buffer_grow(buffer, GROWTH_STEP);
            // No input was consumed, so the next round repeats the same character with more room.
            continue;
        }
        if (error) {
            errno = error;
            return false;
        }
    }
    return true;
}

}  // namespace

// May move the text, so pointers into it must be recomputed afterwards. The used count is left
// alone.
void charset_buffer_grow(charset_conversion_buffer* buffer, size_t extra)
{
    buffer->allocated += extra;
    buffer->text = static_cast<unsigned char*>(realloc_or_exit(buffer->text, buffer->allocated));
}

bool copy_without_conversion(iconv_t, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    const size_t needed = out->used + length;
    // Adds a quarter in reserve so that repeated appends do not reallocate each time: with 150
    // bytes allocated and 200 needed, the buffer grows by 100 to 250.
    if (needed > out->allocated)
        charset_buffer_grow(out, needed + needed / 4 - out->allocated);
    // memcpy must not be given null pointers even for zero bytes, and an empty input may come with
    // them.
    if (length)
        std::memcpy(out->text + out->used, input, length);
    out->used = needed;
    return true;
}

bool convert_with_iconv(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    // The descriptor keeps shift state between calls, so it is reset before a new text begins.
    if (iconv(descriptor, nullptr, nullptr, nullptr, nullptr) == size_t(-1))
        return false;
    // The C library's iconv needs an output block, even an empty one.
    if (!out->text)
        charset_buffer_grow(out, GROWTH_STEP);

    char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
    size_t in_left = length;
    size_t out_left = out->allocated - out->used;
    char* next = reinterpret_cast<char*>(out->text) + out->used;
    // The write position is kept as an offset across the reallocation, and out_left grows by the
    // same step as the allocation. settle relies on that match to work out used.
    auto grow = [&] {
        const size_t offset = size_t(next - reinterpret_cast<char*>(out->text));
        charset_buffer_grow(out, GROWTH_STEP);
        next = reinterpret_cast<char*>(out->text) + offset;
        out_left += GROWTH_STEP;
    };
    // Records what was written, on failure too, so partial output is counted.
    auto settle = [&](bool result) {
        out->used = out->allocated - out_left;
        return result;
    };

    while (in_left > 0) {
        // Any result but -1 means that the whole input was consumed, so the loop then ends through
        // in_left.
        if (iconv(descriptor, &in, &in_left, &next, &out_left) != size_t(-1))
            continue;
        if (errno != E2BIG)
            return settle(false);
        grow();
    }
    // Back to the initial shift state.
    if (iconv(descriptor, nullptr, nullptr, &next, &out_left) == size_t(-1)) {
        if (errno != E2BIG)
            return settle(false);
        grow();
        if (iconv(descriptor, nullptr, nullptr, &next, &out_left) == size_t(-1))
            return settle(false);
    }
    return settle(true);
}

bool utf8_to_utf16(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    return convert_each(one_utf8_to_utf16, descriptor, input, length, out);
}

bool utf8_to_utf32(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    return convert_each(one_utf8_to_utf32, descriptor, input, length, out);
}

bool utf16_to_utf8(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    return convert_each(one_utf16_to_utf8, descriptor, input, length, out);
}

bool utf32_to_utf8(iconv_t descriptor, const unsigned char* input, size_t length, charset_conversion_buffer* out)
{
    return convert_each(one_utf32_to_utf8, descriptor, input, length, out);
}
