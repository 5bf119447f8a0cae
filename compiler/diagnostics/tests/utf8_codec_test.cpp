/*
 * Checks the UTF-8 encoder through its output pointer, remaining room and return code. On success
 * the pointer advances and the room shrinks by the bytes written; on failure an error code comes
 * back and nothing else changes.
 */
#include "diagnostics/utf8_codec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

struct encode_case {
    uint32_t value;
    std::string bytes;
};

TEST(Utf8Encode, EveryLengthUpToSixBytes)
{
    // Values sit at length boundaries: 0x7F still fits one byte and 0x80 needs two. 0x7FF fills
    // all 11 payload bits of the two-byte form, giving DF BF.
    const encode_case cases[] = {
        {0x24, "\x24"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x10348, "\xF0\x90\x8D\x88"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
    };
    for (const encode_case& c : cases) {
        unsigned char buffer[8] = {};
        unsigned char* out = buffer;
        size_t room = sizeof buffer;
        ASSERT_EQ(utf8_encode_char(c.value, &out, &room), 0) << std::hex << c.value;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), out - buffer), c.bytes) << std::hex << c.value;
        EXPECT_EQ(room, sizeof buffer - c.bytes.size());
    }
}

TEST(Utf8Encode, ValuesBeyondThirtyOneBitsAreRefusedWithoutWriting)
{
    // 0x80000000 is the first value that needs a 32nd bit. Output starts one byte in, so a stray
    // write on either side would show.
    for (uint32_t value : {0x80000000u, 0xFFFFFFFFu}) {
        unsigned char buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        unsigned char* out = buffer + 1;
        size_t room = 7;
        EXPECT_EQ(utf8_encode_char(value, &out, &room), EILSEQ);
        EXPECT_EQ(out, buffer + 1);
        EXPECT_EQ(room, 7u);
        for (unsigned char byte : buffer)
            EXPECT_EQ(byte, 0xAA);
    }
}

TEST(Utf8Encode, TooLittleRoomWritesNothing)
{
    unsigned char buffer[2] = {0, 0};
    unsigned char* out = buffer;
    size_t room = 2;
    // 0x20AC needs three bytes and only two are free.
    EXPECT_EQ(utf8_encode_char(0x20AC, &out, &room), E2BIG);
    EXPECT_EQ(out, buffer);
    EXPECT_EQ(buffer[0], 0);
}

}  // namespace
