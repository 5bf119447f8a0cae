// The decoders against the zlib, zstd and xz tools at many settings.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "decompress.h"
#include "support/stack_trace_decompress.h"

namespace {

using bytes = std::vector<unsigned char>;

// Reports are dropped because the tests judge the decoders by return value and output.
void ignore_error(void*, const char*, int) {}

// Repetitive, compressible text that is the same on each run. The word index comes from the upper
// half of the seed, because the low bits of such a generator repeat after short periods. The last
// word may overshoot and is cut by the resize.
bytes sample_text(size_t size)
{
    static const char* const words[] = {"frame ",   "unit ",   "line ", "abbrev ", "section ",
                                        "inline\n", "0x7f3a ", "main ", "offset ", "\t"};
    bytes out;
    uint32_t seed = 12345;
    while (out.size() < size) {
        seed = seed * 1103515245 + 12345;
        const char* word = words[(seed >> 16) % 10];
        out.insert(out.end(), word, word + strlen(word));
    }
    out.resize(size);
    return out;
}

// Noise from a shift-and-xor generator, which leaves a compressor almost nothing to gain. The seed
// must not be zero, since zero would map to itself forever.
bytes sample_random(size_t size)
{
    bytes out(size);
    uint64_t seed = 88172645463325252ull;
    for (auto& byte : out) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        byte = static_cast<unsigned char>(seed);
    }
    return out;
}

// One third text, one third noise and zeros for the rest, so the kind of data changes within one
// stream. For 250000 bytes that is 83333 of text, 83333 of noise and 83334 zeros.
bytes sample_mixed(size_t size)
{
    bytes out = sample_text(size / 3);
    bytes noise = sample_random(size / 3);
    out.insert(out.end(), noise.begin(), noise.end());
    out.resize(size, 0);
    return out;
}

std::vector<bytes> samples()
{
    // The one-byte and empty inputs are the edge cases; the run of zeros brings very long matches.
    return {sample_text(300000), sample_random(70000), bytes(200000, 0), sample_mixed(250000), sample_text(1), bytes()};
}

// The file exists as long as the object does, so the object must outlive the command that reads
// it.
struct temp_file {
    std::string path;
    explicit temp_file(const bytes& contents)
    {
        char name[] = "/tmp/stacktrace-decode.XXXXXX";
        int fd = mkstemp(name);
        // Copied only after mkstemp, which replaces the X characters in name.
        path = name;
        if (fd >= 0) {
            if (!contents.empty() && write(fd, contents.data(), contents.size()) < 0)
                path.clear();
            close(fd);
        }
    }
    ~temp_file() { unlink(path.c_str()); }
};

// Relies on the shell's "command -v" exiting with zero when the tool is found; tests skip
// themselves otherwise.
bool have_tool(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return system(command.c_str()) == 0;
}

// Runs COMMAND with "{}" replaced by a file holding INPUT; its output.
bytes tool_output(const std::string& command, const bytes& input)
{
    temp_file file(input);
    std::string line = command;
    size_t at = line.find("{}");
    // COMMAND must contain "{}": without it, find returns npos and replace throws. Just the first
    // occurrence is replaced.
    line.replace(at, 2, file.path);
    FILE* pipe = popen(line.c_str(), "r");
    bytes out;
    if (pipe == nullptr)
        return out;
    unsigned char buffer[65536];
    size_t n;
    // Reads to the end before pclose, so the tool can write all its output and its exit status
    // means something.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    EXPECT_EQ(pclose(pipe), 0) << line;
    return out;
}

// ARGUMENTS is pasted as it stands into the compressobj call. The script sits inside shell double
// quotes, so string literals in ARGUMENTS need single quotes. The file name that replaces "{}"
// becomes sys.argv[1].
std::string python_zlib(const std::string& arguments)
{
    return "python3 -c \"import sys, zlib; d = open(sys.argv[1], 'rb').read(); "
           "c = zlib.compressobj(" +
           arguments +
           "); "
           "sys.stdout.buffer.write(c.compress(d) + c.flush())\" {}";
}

// Returns 1 only if the stream decodes to SIZE bytes and its checksum matches. OUT gets one extra
// byte, preset to 0xee, so callers can see a write past the end.
int inflate(const bytes& stream, size_t size, bytes& out)
{
    // Elements of uint16_t give the work area its alignment; the extra one covers an odd byte
    // count.
    std::vector<uint16_t> work(zlib_work_size / 2 + 1);
    out.assign(size + 1, 0xee);
    // A shorter stream has no room for the checksum, and the pointer to it below would fall before
    // the buffer.
    if (stream.size() < 4)
        return 0;
    // The Adler-32 value is the last four bytes of a zlib stream. It is checked only after a
    // successful decode, when the output is complete.
    return deflate_decode_into(stream.data(), stream.size(), work.data(), out.data(), size) &&
           adler32_verify(stream.data() + stream.size() - 4, out.data(), size);
}

TEST(ZlibDecodeTest, RoundTripsEveryLevelAndStrategy)
{
    if (!have_tool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    // Each entry is an argument list for compressobj: level, method, window bits, memory level,
    // strategy. Level 0 gives stored blocks, Z_FIXED the fixed codes, Z_HUFFMAN_ONLY no matches
    // and Z_RLE only matches at distance one. Window bits of 9 mean a 512-byte window.
    const char* const settings[] = {"0",
                                    "1",
                                    "2",
                                    "4",
                                    "6",
                                    "9",
                                    "6, zlib.DEFLATED, 9",
                                    "6, zlib.DEFLATED, 12",
                                    "9, zlib.DEFLATED, 15, 9, zlib.Z_FIXED",
                                    "6, zlib.DEFLATED, 15, 8, zlib.Z_HUFFMAN_ONLY",
                                    "6, zlib.DEFLATED, 15, 8, zlib.Z_RLE",
                                    "1, zlib.DEFLATED, 15, 1, zlib.Z_FILTERED"};
    for (const bytes& data : samples()) {
        for (const char* setting : settings) {
            bytes stream = tool_output(python_zlib(setting), data);
            bytes out;
            ASSERT_EQ(inflate(stream, data.size(), out), 1) << setting << " size " << data.size();
            EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << setting;
            EXPECT_EQ(out[data.size()], 0xee) << "wrote past the output";
            // Skips the tiny samples; for the empty one, size() - 1 would wrap around to the
            // largest size_t.
            if (data.size() > 10) {
                // The output must be filled exactly.
                EXPECT_EQ(inflate(stream, data.size() - 1, out), 0) << setting;
                EXPECT_EQ(inflate(stream, data.size() + 1, out), 0) << setting;
            }
        }
    }
}

TEST(ZlibDecodeTest, RefusesDictionariesLargeWindowsAndBadChecks)
{
    if (!have_tool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    bytes data = sample_text(5000);
    bytes stream = tool_output(python_zlib("6"), data);
    bytes out;
    ASSERT_EQ(inflate(stream, data.size(), out), 1);

    bytes bad_check = stream;
    // Damages only the stored checksum, so the data still decodes and the refusal must come from
    // the Adler-32 comparison.
    bad_check.back() ^= 1;
    EXPECT_EQ(inflate(bad_check, data.size(), out), 0);

    bytes dictionary = tool_output(python_zlib("6, zlib.DEFLATED, 15, 8, 0, b'frame unit line'"), data);
    // Bit 0x20 of the second header byte says that a preset dictionary is needed; this confirms
    // that the tool really set it.
    ASSERT_NE(dictionary[1] & 0x20, 0);
    EXPECT_EQ(inflate(dictionary, data.size(), out), 0);

    bytes wide = stream;
    wide[0] = 0x88;  // window field 8
    wide[1] = 0;
    // The two header bytes, read as a big-endian number, must be a multiple of 31. 0x8800 leaves
    // 3, so the loop stops at 28. The header check then passes, the dictionary bit stays clear,
    // and the window field is what remains to be refused.
    while (((wide[0] << 8) | wide[1]) % 31 != 0)
        ++wide[1];
    EXPECT_EQ(inflate(wide, data.size(), out), 0);
}

TEST(ZlibDecodeTest, LegacySectionsDecodeAndDamageIsAbsence)
{
    if (!have_tool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    bytes data = sample_mixed(40000);
    bytes stream = tool_output(python_zlib("9"), data);
    // The legacy layout is the letters ZLIB, then the unpacked size as eight big-endian bytes,
    // then the zlib stream. For 40000, which is 0x9c40, the loop puts 0x40 in byte 11 and 0x9c in
    // byte 10.
    bytes section = {'Z', 'L', 'I', 'B', 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        section[11 - i] = static_cast<unsigned char>(data.size() >> (8 * i));
    section.insert(section.end(), stream.begin(), stream.end());

    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    ASSERT_NE(state, nullptr);
    unsigned char* out = nullptr;
    size_t out_size = 0;
    ASSERT_EQ(zlib_legacy_buffer_decode(state, section.data(), section.size(), ignore_error, nullptr, &out, &out_size),
              1);
    ASSERT_EQ(out_size, data.size());
    EXPECT_EQ(memcmp(out, data.data(), data.size()), 0);

    std::vector<uint16_t> work(zstd_work_size / 2);
    // Flips a bit in the stored checksum. The section decoder still returns 1 but hands back a
    // null buffer and size zero, so callers must test the buffer and not just the result.
    section.back() ^= 0x40;
    EXPECT_EQ(zlib_legacy_section_decode(state, section.data(), section.size(), work.data(), ignore_error, nullptr,
                                         &out, &out_size),
              1);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(out_size, 0u);
    // A wrong fourth letter is handled like damage: success, with no output.
    const unsigned char other[] = "ZLIX\0\0\0\0\0\0\0\1xyz";
    EXPECT_EQ(
        zlib_legacy_section_decode(state, other, sizeof other, work.data(), ignore_error, nullptr, &out, &out_size), 1);
    EXPECT_EQ(out, nullptr);
}

// Like inflate, gives OUT one guard byte beyond SIZE. The caller must know the exact unpacked
// size.
int unzstd(const bytes& frame, size_t size, bytes& out)
{
    std::vector<unsigned char> work(zstd_work_size);
    out.assign(size + 1, 0xee);
    return zstd_decode_into(frame.data(), frame.size(), work.data(), out.data(), size);
}

TEST(ZstdDecodeTest, RoundTripsManyLevelsWithAndWithoutSingleSegmentFrames)
{
    if (!have_tool("zstd"))
        GTEST_SKIP() << "zstd is not installed";
    std::vector<bytes> inputs = samples();
    // A zstd block holds at most 128 KiB, so 3 MiB takes at least 24 blocks and state must carry
    // over between them.
    inputs.push_back(sample_text(3 << 20));
    // The last two commands feed the sample through standard input instead of naming the file.
    const char* const commands[] = {
        "zstd -q -c -1 {}",  "zstd -q -c -3 {}",       "zstd -q -c -7 {}",   "zstd -q -c -12 {}",
        "zstd -q -c -19 {}", "zstd -q -c --fast=3 {}", "zstd -q -c -3 < {}", "zstd -q -c -19 --no-check < {}"};
    bool saw_multi_segment = false;
    for (const bytes& data : inputs) {
        for (const char* command : commands) {
            if (data.size() > (1 << 20) && strstr(command, "-19") != nullptr)
                continue;  // slow and adds nothing
            bytes frame = tool_output(command, data);
            ASSERT_GE(frame.size(), 5u);
            // Byte 4, right after the magic number, is the frame header descriptor, and 0x20 is
            // its single-segment flag. The size assertion above makes this read valid.
            saw_multi_segment = saw_multi_segment || (frame[4] & 0x20) == 0;
            bytes out;
            ASSERT_EQ(unzstd(frame, data.size(), out), 1) << command << " size " << data.size();
            EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << command;
            EXPECT_EQ(out[data.size()], 0xee);
            if (data.size() > 10) {
                EXPECT_EQ(unzstd(frame, data.size() - 1, out), 0) << command;
                EXPECT_EQ(unzstd(frame, data.size() + 1, out), 0) << command;
            }
        }
    }
    // Frames without the single-segment flag, as object-copy tools write
    // for large sections, were among them.
    EXPECT_TRUE(saw_multi_segment);
}

TEST(ZstdDecodeTest, RefusesDictionariesAndDamage)
{
    if (!have_tool("zstd"))
        GTEST_SKIP() << "zstd is not installed";
    bytes data = sample_text(20000);
    bytes frame = tool_output("zstd -q -c -5 {}", data);
    bytes out;
    ASSERT_EQ(unzstd(frame, data.size(), out), 1);
    bytes dictionary = frame;
    // The low two bits of the descriptor give the size of the dictionary ID, so this announces a
    // one-byte ID.
    dictionary[4] |= 0x01;
    EXPECT_EQ(unzstd(dictionary, data.size(), out), 0);
    bytes magic = frame;
    magic[0] ^= 1;
    EXPECT_EQ(unzstd(magic, data.size(), out), 0);
    bytes trailing = frame;
    // Even one byte after a complete frame is refused: the input must be used up exactly.
    trailing.push_back(0);
    EXPECT_EQ(unzstd(trailing, data.size(), out), 0);

    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    ASSERT_NE(state, nullptr);
    // This entry point takes no work area from the caller. The buffer still has room, as the last
    // unzstd call sized it to data.size() + 1.
    EXPECT_EQ(zstd_buffer_decode(state, frame.data(), frame.size(), ignore_error, nullptr, out.data(), data.size()), 1);
}

// Unlike the other two helpers, this one learns the unpacked size from the decoder. Output and
// size start as null and zero, so OUT becomes empty if the decoder leaves them untouched.
int unxz(stack_trace_state* state, const bytes& stream, bytes& out)
{
    unsigned char* output = nullptr;
    size_t size = 0;
    int ok = xz_buffer_decode(state, stream.data(), stream.size(), ignore_error, nullptr, &output, &size);
    out.assign(output, output + size);
    return ok;
}

TEST(XzDecodeTest, RoundTripsEveryPresetAndLiteralSetting)
{
    if (!have_tool("xz"))
        GTEST_SKIP() << "xz is not installed";
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    ASSERT_NE(state, nullptr);
    // LZMA2 limits lc + lp to 4, and the two custom settings reach that limit from either side
    // while pb goes from 0 to 4. Single-threaded mode keeps xz from splitting the input into
    // blocks for its threads.
    const char* const commands[] = {
        "xz -q -c -T1 -0 {}",
        "xz -q -c -T1 -1 --check=crc32 {}",
        "xz -q -c -T1 -3 --check=none {}",
        "xz -q -c -T1 -6 --check=crc64 {}",
        "xz -q -c -T1 -9 -e --check=crc32 {}",
        "xz -q -c -T1 --check=crc32 --lzma2=preset=6,lc=0,lp=4,pb=0 {}",
        "xz -q -c -T1 --check=crc32 --lzma2=preset=6,lc=4,lp=0,pb=4 {}",
        "xz -q -c -T1 --check=crc32 --lzma2=preset=2,mode=fast,nice=8 {}",
    };
    for (const bytes& data : samples()) {
        for (const char* command : commands) {
            bytes stream = tool_output(command, data);
            bytes out;
            ASSERT_EQ(unxz(state, stream, out), 1) << command << " size " << data.size();
            // Whole vectors can be compared, because OUT has exactly the decoded size and no guard
            // byte.
            EXPECT_TRUE(out == data) << command;
        }
    }
}

TEST(XzDecodeTest, ChecksAndRefusals)
{
    if (!have_tool("xz"))
        GTEST_SKIP() << "xz is not installed";
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    ASSERT_NE(state, nullptr);
    bytes data = sample_text(50000);
    bytes out;

    // An index without blocks is an empty image.
    bytes empty = tool_output("xz -q -c --check=crc32 < {}", bytes());
    EXPECT_EQ(unxz(state, empty, out), 1);
    EXPECT_TRUE(out.empty());

    bytes sha = tool_output("xz -q -c -T1 --check=sha256 {}", data);
    // The stream is valid, but a SHA-256 check is not accepted.
    EXPECT_EQ(unxz(state, sha, out), 0);

    bytes crc = tool_output("xz -q -c -T1 --check=crc32 {}", data);
    ASSERT_EQ(unxz(state, crc, out), 1);
    // The CRC-32 check sits just before the index; a wrong one is refused.
    bytes damaged = crc;
    // The 12-byte footer holds the index size at its bytes 4 to 7, little-endian, as a count of
    // 4-byte units less one. Two bytes are enough for this small index. A stored 2 means 3 * 4 =
    // 12 index bytes, so the check starts 12 + 12 + 4 = 28 bytes before the end.
    size_t backward = (static_cast<size_t>(crc[crc.size() - 8]) | (crc[crc.size() - 7] << 8)) + 1;
    size_t check_at = crc.size() - 12 - backward * 4 - 4;
    damaged[check_at] ^= 1;
    EXPECT_EQ(unxz(state, damaged, out), 0);
    bytes lzma = crc;
    // The middle of the stream is compressed data, so the flipped bit must surface either as a
    // decoding error or as a CRC mismatch.
    lzma[lzma.size() / 2] ^= 0x10;
    EXPECT_EQ(unxz(state, lzma, out), 0);
    bytes header = crc;
    // Byte 7 holds the check type. Once changed, it disagrees with both the header's own CRC and
    // the copy in the footer.
    header[7] = 10;
    EXPECT_EQ(unxz(state, header, out), 0);
}

}  // namespace
