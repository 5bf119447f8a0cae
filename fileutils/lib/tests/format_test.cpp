/*
 * Checks printf-style formatting into allocated memory, into a caller's buffer and onto a stream.
 * Variadic helpers turn each call into a std::string, release the C result and render a failure as
 * a marker text, so one comparison covers both output and error. Expected text comes from
 * vsnprintf where the platform decides it and is written out where the formatter has rules of its
 * own. The wide-character cases count on the process still being in the C locale.
 */
#include "fileutils/format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Formats through format_alloc; "<error N>" on failure with errno N.
std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char* text = nullptr;
    int length = format_alloc(&text, fmt, args);
    va_end(args);
    // errno is read here as the formatter left it, so no call that might change it belongs in
    // between.
    if (length < 0)
        return "<error " + std::to_string(errno) + ">";
    // Built from the returned length, not from a terminator, so a NUL produced by the format would
    // be kept.
    std::string result(text, length);
    free(text);
    return result;
}

// Formats with vsnprintf as the yardstick. Results must stay below 512 bytes, because n is the
// full length even when the text is cut.
std::string reference(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char buffer[512];
    int n = vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return std::string(buffer, n);
}

TEST(Format, DirectivesHandedToTheLibraryMatchIt)
{
    // Each star uses up an int before its value: 4 and 8 give "   8", and 3 and 10 give "010".
    EXPECT_EQ(format("%d|%i|%+d|% d|%-5d|%05d|%.3d|%*d|%-*d|%.*d", 42, -7, 3, 4, 5, 6, 7, 4, 8, 4, 9, 3, 10),
              reference("%d|%i|%+d|% d|%-5d|%05d|%.3d|%*d|%-*d|%.*d", 42, -7, 3, 4, 5, 6, 7, 4, 8, 4, 9, 3, 10));
    // The h and hh sizes keep the low bits only: 300 - 256 = 44 and 70000 - 65536 = 4464.
    EXPECT_EQ(format("%o|%#o|%u|%x|%#X|%hhd|%hhu|%hd|%hu", 8u, 8u, 4000000000u, 255u, 255u, 300, 300, 70000, 70000),
              "10|010|4000000000|ff|0XFF|44|44|4464|4464");
    // Z is accepted as another spelling of z, so the reference uses z.
    EXPECT_EQ(format("%ld|%lu|%lld|%llu|%jd|%zu|%td|%Zd", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, INTMAX_MAX,
                     SIZE_MAX, PTRDIFF_MIN, 5L),
              reference("%ld|%lu|%lld|%llu|%jd|%zu|%td|%zd", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, INTMAX_MAX,
                        SIZE_MAX, PTRDIFF_MIN, 5L));
    EXPECT_EQ(format("%f|%.2e|%E|%g|%G|%a|%A|%F|%10.3f|%-10.1f|", 1.5, 12345.678, 0.5, 1e-5, 1e20, 1.0, 2.0, 3.25,
                     3.14159, 2.5),
              reference("%f|%.2e|%E|%g|%G|%a|%A|%F|%10.3f|%-10.1f|", 1.5, 12345.678, 0.5, 1e-5, 1e20, 1.0, 2.0, 3.25,
                        3.14159, 2.5));
    // For floating point, ll is taken like L and reads a long double.
    EXPECT_EQ(format("%Lf|%Lg|%llf", 1.25L, 2.5L, 3.5L), "1.250000|2.5|3.500000");
    EXPECT_EQ(format("%c|%3c|%-3c|%s|%5s|%-5s|%.2s|%%", 'x', 'y', 'z', "abc", "ab", "cd", "efg"),
              "x|  y|z  |abc|   ab|cd   |ef|%");
    int value = 0;
    EXPECT_EQ(format("%p", static_cast<void*>(&value)), reference("%p", static_cast<void*>(&value)));
}

TEST(Format, WideCharactersAndStrings)
{
    EXPECT_EQ(format("%lc|%C|%ls|%S", static_cast<wint_t>(L'a'), static_cast<wint_t>(L'b'), L"cd", L"ef"), "a|b|cd|ef");
    EXPECT_EQ(format("%ls", static_cast<const wchar_t*>(nullptr)), "(NULL)");
    // A wide character with no encoding in the C locale is refused.
    EXPECT_EQ(format("%lc", static_cast<wint_t>(0x263A)), "<error " + std::to_string(EILSEQ) + ">");
}

TEST(Format, ExactAndFastWidthSizes)
{
    // The number after w is an exact width in bits, and wf selects the fast type of at least that
    // width.
    EXPECT_EQ(format("%w8d|%w16d|%w32d|%w64d", int8_t{-8}, int16_t{-16}, int32_t{-32}, int64_t{-64}), "-8|-16|-32|-64");
    EXPECT_EQ(format("%w8u|%w16x|%w32u|%w64u", uint8_t{200}, uint16_t{0xabcd}, UINT32_MAX, UINT64_MAX),
              "200|abcd|4294967295|18446744073709551615");
    EXPECT_EQ(format("%wf8d|%wf16d|%wf32d|%wf64d", int_fast8_t{1}, int_fast16_t{-2}, int_fast32_t{3},
                     int_fast64_t{INT64_MIN}),
              "1|-2|3|-9223372036854775808");
    // 12 is not a supported width, and the second format has no digits after the w.
    EXPECT_EQ(format("%w12d", 1), "<error " + std::to_string(EINVAL) + ">");
    EXPECT_EQ(format("%wx", 1), "<error " + std::to_string(EINVAL) + ">");
}

TEST(Format, NullStringAndPositions)
{
    EXPECT_EQ(format("%s", static_cast<const char*>(nullptr)), "(NULL)");
    EXPECT_EQ(format("%2$s %1$s", "world", "hello"), "hello world");
    EXPECT_EQ(format("%1$s %1$s", "twice"), "twice twice");
    // The value is argument 1 and the width argument 2, so 5 is padded to four columns.
    EXPECT_EQ(format("%1$*2$d|", 5, 4), "   5|");
    // Argument 1 is never named, so its type is unknown and the list can't be stepped past it to
    // reach argument 2.
    EXPECT_EQ(format("%2$s", "a", "b"), "<error " + std::to_string(EINVAL) + ">");
    // One argument can't be read both as an int and as a pointer.
    EXPECT_EQ(format("%1$d %1$s", 1), "<error " + std::to_string(EINVAL) + ">");
    // Positions start at 1, and one too large to represent is refused too.
    EXPECT_EQ(format("%0$d", 1), "<error " + std::to_string(EINVAL) + ">");
    EXPECT_EQ(format("%99999999999999999999$d", 1), "<error " + std::to_string(EINVAL) + ">");
}

TEST(Format, BadFormatsFail)
{
    EXPECT_EQ(format("abc%"), "<error " + std::to_string(EINVAL) + ">");
    EXPECT_EQ(format("%y", 1), "<error " + std::to_string(EINVAL) + ">");
    EXPECT_EQ(format("%k"), "<error " + std::to_string(EINVAL) + ">");
}

TEST(Format, BinaryConversion)
{
    EXPECT_EQ(format("%#b", 5u), "0b101");
    // Zero with a precision of zero has no digits at all, and below, a zero value gets no 0b
    // prefix even with #.
    EXPECT_EQ(format("%.0b|", 0u), "|");
    EXPECT_EQ(format("%b|%#b", 0u, 0u), "0|0");
    EXPECT_EQ(format("%08b", 5u), "00000101");
    // Padding zeros go between prefix and digits, and the prefix counts towards the width: 2 + 6 =
    // 8.
    EXPECT_EQ(format("%#08b", 5u), "0b000101");
    EXPECT_EQ(format("%-6b|", 5u), "101   |");
    // The precision makes 0101, the prefix brings it to six characters, and four spaces fill the
    // width of ten.
    EXPECT_EQ(format("%#10.4b", 5u), "    0b0101");
    // A negative star width means left-aligned with its absolute value.
    EXPECT_EQ(format("%*b|", -4, 1u), "1   |");
    // A negative star precision counts as none, so zero prints as "0". A given precision turns off
    // the 0 flag, so the padding is spaces.
    EXPECT_EQ(format("%.*b|%08.2b", -1, 0u, 1u), "0|      01");
    EXPECT_EQ(format("%.b|", 0u), "|");
    // Only the low 8 or 16 bits are shown; the ninth bit of 0x1ff is dropped.
    EXPECT_EQ(format("%hhb|%hb", 0x1ffu, 0x1ffffu), "11111111|1111111111111111");
    EXPECT_EQ(format("%llb", ~0ull), std::string(64, '1'));
    EXPECT_EQ(format("%w8b", 3u), "11");
}

TEST(Format, CountDirectives)
{
    int n = -1;
    signed char c = -1;
    short s = -1;
    long l = -1;
    long long ll = -1;
    // Each directive stores the characters written so far, so every bar adds one. The variables
    // start at -1 to show that a store took place.
    EXPECT_EQ(format("abc%n|%hhn|%hn|%ln|%lln", &n, &c, &s, &l, &ll), "abc||||");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(ll, 7);
    int32_t i32 = -1;
    int64_t i64 = -1;
    int_fast16_t f16 = -1;
    EXPECT_EQ(format("ab%w32n%w64nc%wf16n", &i32, &i64, &f16), "abc");
    EXPECT_EQ(i32, 2);
    EXPECT_EQ(i64, 2);
    EXPECT_EQ(f16, 3);
}

TEST(Format, CallerBufferUsedWhenItFits)
{
    char buffer[16];
    // length carries the buffer's capacity in and the text's length out, so it must be set again
    // before each call.
    size_t length = sizeof buffer;
    errno = EBADF;
    auto call = [&](const char* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        char* r = format_to_buffer(buffer, &length, fmt, args);
        va_end(args);
        return r;
    };
    char* result = call("%s-%d", "ab", 12);
    EXPECT_EQ(result, buffer);
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(result, "ab-12");
    // Success leaves errno as it was.
    EXPECT_EQ(errno, EBADF);

    length = sizeof buffer;
    result = call("%s", "a string longer than sixteen bytes");
    // Text that doesn't fit comes back in a block of its own, which the caller frees. Comparing
    // the result with the buffer tells the two cases apart.
    EXPECT_NE(result, buffer);
    EXPECT_STREQ(result, "a string longer than sixteen bytes");
    EXPECT_EQ(length, strlen(result));
    free(result);

    // A capacity of zero means the buffer isn't used, though this text would fit in it.
    length = 0;
    result = call("%d", 1234567);
    EXPECT_NE(result, buffer);
    EXPECT_STREQ(result, "1234567");
    free(result);
}

TEST(Format, ManyDirectivesAndArguments)
{
    EXPECT_EQ(format("%d%d%d%d%d%d%d%d%d%d%s%c", 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, "x", 'y'), "1234567890xy");
    // Arguments 2 to 9 are never named, so this fails, while the next format names each of 1 to 9
    // and works in any order.
    EXPECT_EQ(format("%10$d%1$d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "<error " + std::to_string(EINVAL) + ">");
    EXPECT_EQ(format("%9$d%8$d%7$d%6$d%5$d%4$d%3$d%2$d%1$d", 1, 2, 3, 4, 5, 6, 7, 8, 9), "987654321");
    std::string wide(5000, 'w');
    EXPECT_EQ(format("%*d|", 3000, 1), std::string(2999, ' ') + "1|");
    EXPECT_EQ(format("%.4000s", wide.c_str()), std::string(4000, 'w'));
}

// Takes the text up to its terminator and frees it. A null return becomes "<null>", since a bad
// format comes back to the caller instead of ending the process.
std::string alloc_or_die(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char* text = format_alloc_or_die(fmt, args);
    va_end(args);
    if (!text)
        return "<null>";
    std::string result(text);
    free(text);
    return result;
}

TEST(Format, AllocOrDieFastPathAndFallback)
{
    EXPECT_EQ(alloc_or_die("%s%s", "ab", "cd"), "abcd");
    // An empty format gives an empty string, not null.
    EXPECT_EQ(alloc_or_die(""), "");
    EXPECT_EQ(alloc_or_die("%s=%d", "x", 3), "x=3");
    EXPECT_EQ(alloc_or_die("%q"), "<null>");
    // The joining fast path shows a null string as the engine does.
    EXPECT_EQ(alloc_or_die("%s", static_cast<const char*>(nullptr)), "(NULL)");
    EXPECT_EQ(alloc_or_die("%s%s", "a", static_cast<const char*>(nullptr)), "a(NULL)");
}

std::string through_stream(const char* fmt, ...)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&data, &size);
    va_list args;
    va_start(args, fmt);
    int n = stream_vprintf(stream, fmt, args);
    va_end(args);
    // The error flag has to be read before fclose, and data and size are used only after it, when
    // the memory stream has settled them.
    bool error = ferror(stream);
    fclose(stream);
    std::string result(data, size);
    free(data);
    if (n < 0)
        return error ? "<error flagged>" : "<error>";
    // The returned count must equal the bytes that reached the stream.
    EXPECT_EQ(static_cast<size_t>(n), result.size());
    return result;
}

TEST(Format, StreamOutputLargeAndFailing)
{
    std::string big(5000, 'b');
    EXPECT_EQ(through_stream("%s", big.c_str()), big);
    EXPECT_EQ(through_stream("<%d>", 5), "<5>");
    // A bad format also sets the stream's error indicator, not just the return value.
    EXPECT_EQ(through_stream("%"), "<error flagged>");

    FILE* full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Writes to /dev/full fail for lack of space. Without a buffer the failure happens inside the
    // call; with one it could wait until fclose.
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(stream_printf(full, "%s", "x"), -1);
    fclose(full);
}

}  // namespace
