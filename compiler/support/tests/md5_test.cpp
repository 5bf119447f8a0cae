/*
 * Checks the MD5 functions against known digests and against each other. Each digest is turned
 * into hexadecimal text so that failures print readably. The published messages anchor the
 * one-call function, and its result then serves as the reference for the stream and piecewise
 * paths. The last two tests cover streams that deliver data in small amounts or fail while
 * reading.
 */
#include "support/md5.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string hex(const unsigned char digest[16])
{
    // The high half of each byte comes first, so 0xd4 becomes "d4". The digits are lowercase, like
    // the expected texts.
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

// The size is passed along with the data, so zero bytes inside the message count like any others.
std::string digest_of_buffer(const std::string& data)
{
    unsigned char digest[16];
    md5_of_buffer(data.data(), data.size(), digest);
    return hex(digest);
}

std::string digest_of_stream(const std::string& data)
{
    std::FILE* stream = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), stream);
    // Rewinding writes out the buffered bytes and returns to the start; without it the digest
    // would be taken from the end of the file.
    std::rewind(stream);
    unsigned char digest[16];
    EXPECT_EQ(md5_of_stream(stream, digest), 0);
    std::fclose(stream);
    return hex(digest);
}

struct Vector {
    std::string message;
    const char* digest;
};

// The RFC 1321 test suite.
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, Rfc1321SuiteThroughBufferAndStream)
{
    for (const Vector& v : kSuite) {
        EXPECT_EQ(digest_of_buffer(v.message), v.digest) << '"' << v.message << '"';
        EXPECT_EQ(digest_of_stream(v.message), v.digest) << '"' << v.message << '"';
    }
}

// Whatever the sizes, pieces and alignment, feeding gives the one-call digest.
TEST(Md5, PiecesAndAlignmentDoNotChangeTheDigest)
{
    // MD5 works on 64-byte blocks and ends with a padding byte and an 8-byte length. 55 bytes just
    // fit into one block (55 + 1 + 8 = 64), while 56 spill into a second.
    const std::size_t sizes[] = {55, 56, 63, 64, 65, 128, 4096, 8192, 10000};
    // Pieces of 64 keep to block boundaries. The others leave a partial block to carry over to the
    // next call: 200 is three blocks and 8 bytes.
    const std::size_t pieces[] = {1, 63, 64, 65, 200};
    for (std::size_t size : sizes) {
        // The extra byte leaves a full size bytes when the input starts at offset 1.
        std::vector<unsigned char> data(size + 1);
        // The multiplier is odd, so values repeat only after 256 bytes (7, 138, 13, ...). Blocks
        // that were swapped or fed twice would therefore change the digest.
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i * 131 + 7);
        for (std::size_t start : {0, 1}) {  // aligned and unaligned input
            const unsigned char* bytes = data.data() + start;
            const std::string whole(reinterpret_cast<const char*>(bytes), size);
            const std::string expected = digest_of_buffer(whole);
            EXPECT_EQ(digest_of_stream(whole), expected) << size;
            for (std::size_t piece : pieces) {
                md5_state state;
                md5_state_init(&state);
                // The last piece is cut to what remains: 65 bytes in pieces of 63 are fed as 63
                // and 2.
                for (std::size_t offset = 0; offset < size; offset += piece)
                    md5_feed_bytes(bytes + offset, std::min(piece, size - offset), &state);
                unsigned char digest[16];
                md5_state_finish(&state, digest);
                EXPECT_EQ(hex(digest), expected) << size << " bytes in pieces of " << piece << ", offset " << start;
            }
        }
    }
}

TEST(Md5, KnownDigestOfAMillionLetters)
{
    // A million bytes are exactly 15625 blocks, so the padding needs a block of its own.
    EXPECT_EQ(digest_of_buffer(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5, ShortReadsFromAPipe)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string data(5000, 'z');
    const pid_t writer = fork();
    if (writer == 0) {
        close(fds[0]);
        // The 5000 bytes go out as seven writes of 700 and one of 100, with pauses so that the
        // reader tends to see them separately. A short read must not be taken for the end of the
        // data.
        for (std::size_t offset = 0; offset < data.size(); offset += 700) {
            const std::size_t n = std::min<std::size_t>(700, data.size() - offset);
            if (write(fds[1], data.data() + offset, n) != static_cast<ssize_t>(n))
                _exit(1);
            usleep(1000);
        }
        // _exit skips the exit handlers and stream buffers inherited from the test process. It
        // also closes the write end, which the reader sees as the end of input.
        _exit(0);
    }
    // The parent has to drop its own write end, or the pipe would never report the end of input
    // and the read below would hang.
    close(fds[1]);
    std::FILE* stream = fdopen(fds[0], "r");
    unsigned char digest[16];
    ASSERT_EQ(md5_of_stream(stream, digest), 0);
    std::fclose(stream);
    EXPECT_EQ(hex(digest), digest_of_buffer(data));
}

TEST(Md5, ReadErrorLeavesTheResultAlone)
{
    std::FILE* stream = std::fopen("/", "r");  // a directory: reading fails
    ASSERT_NE(stream, nullptr);
    // The first byte is a marker: if the failed call wrote a digest, 0xAA would most likely be
    // gone.
    unsigned char digest[16] = {0xAA};
    EXPECT_EQ(md5_of_stream(stream, digest), 1);
    EXPECT_EQ(digest[0], 0xAA);
    std::fclose(stream);
}

}  // namespace
