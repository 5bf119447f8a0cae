// Converter choice, the built-in UTF converters, iconv conversions, the
// execution converters and whole source buffers.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpp_engine_fixture.h"
#include "diagnostics/charset_conversion.h"

namespace {

// The outcome of one conversion. error is the errno value of a failure and 0 on success; bytes
// holds what was converted, also after a failure.
struct conversion {
    bool ok;
    int error;
    std::string bytes;
};

conversion convert(const charset_converter& c, const std::string& input)
{
    // Starts with no storage, so the converter has to allocate and grow the buffer itself.
    charset_conversion_buffer buffer = {nullptr, 0, 0};
    // Cleared so that a value left by an earlier call is not taken for this conversion's error.
    errno = 0;
    const bool ok =
        c.function(c.descriptor, reinterpret_cast<const unsigned char*>(input.data()), input.size(), &buffer);
    // Copied with its length, since UTF-16 and UTF-32 output holds NUL bytes, and before the
    // buffer is freed.
    conversion result = {ok, ok ? 0 : errno, std::string(reinterpret_cast<char*>(buffer.text), buffer.used)};
    std::free(buffer.text);
    return result;
}

conversion convert(const char* to, const char* from, const std::string& input)
{
    const charset_converter c = make_converter(nullptr, to, from);
    conversion result = convert(c, input);
    // Only an iconv converter has an open handle to close. For the built-in ones the descriptor is
    // just a mark, such as the byte order.
    if (c.function == convert_with_iconv)
        iconv_close(c.descriptor);
    return result;
}

// Builds strings that may hold NUL bytes, which a plain literal would cut short.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text += char(v);
    return text;
}

// Converts a copy of text as a whole source buffer; the converted text with
// its 16 terminating bytes.
std::string source_buffer(cpp_engine* engine, const char* set, const std::string& text, size_t* length,
                          bool* failed = nullptr)
{
    // Allocated with malloc and handed over to the conversion, so it is not freed here. The size
    // passed is one more than the length of the text.
    auto* buffer = static_cast<unsigned char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    unsigned char* start = nullptr;
    // The return value is where the text begins, while start receives the pointer to free. The two
    // can differ, as when a byte-order mark is skipped.
    unsigned char* converted =
        cpp_convert_source_buffer(engine, set, buffer, text.size() + 1, text.size(), &start, length);
    if (failed)
        *failed = converted == nullptr;
    if (!converted)
        return {};
    // The 16 terminating bytes lie beyond length, so they are added to see them in the result.
    std::string result(reinterpret_cast<char*>(converted), *length + 16);
    std::free(start);
    return result;
}

}  // namespace

TEST(charset_converter, choice_of_conversion_function)
{
    // Names are compared without regard to case, and equal sets need only a copy. The converter
    // keeps both names as the caller wrote them. Its width stays -1 here; cpp_open_converters is
    // what fills it in.
    charset_converter c = make_converter(nullptr, "UTF-8", "utf-8");
    EXPECT_EQ(c.function, copy_without_conversion);
    EXPECT_EQ(c.descriptor, CHARSET_NO_DESCRIPTOR);
    EXPECT_EQ(c.width, -1);
    EXPECT_STREQ(c.from, "utf-8");
    EXPECT_STREQ(c.to, "UTF-8");

    // One function serves both byte orders, and the descriptor tells it which one to write.
    c = make_converter(nullptr, "utf-16le", "utf-8");
    EXPECT_EQ(c.function, utf8_to_utf16);
    EXPECT_EQ(c.descriptor, CHARSET_LITTLE_ENDIAN);
    c = make_converter(nullptr, "UTF-32BE", "UTF-8");
    EXPECT_EQ(c.function, utf8_to_utf32);
    EXPECT_EQ(c.descriptor, CHARSET_BIG_ENDIAN);
    c = make_converter(nullptr, "UTF-8", "UTF-16BE");
    EXPECT_EQ(c.function, utf16_to_utf8);
    // "UTF-8/UTF-8X" is no built-in pair: a prefix of a name does not match.
    c = make_converter(nullptr, "UTF-16", "UTF-8");
    EXPECT_EQ(c.function, convert_with_iconv);
    // This converter did not go through the convert helper, so its handle is closed by hand.
    iconv_close(c.descriptor);
}

TEST(charset_converter, builtin_utf_conversions)
{
    const std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600
    // 1F600 less 10000 is F600. Its upper ten bits, 3D, give the high surrogate D83D, and its
    // lower ten, 200, the low surrogate DE00; each is then written low byte first.
    EXPECT_EQ(convert("UTF-16LE", "UTF-8", grinning).bytes, bytes({0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(convert("UTF-16BE", "UTF-8", grinning).bytes, bytes({0xD8, 0x3D, 0xDE, 0x00}));
    EXPECT_EQ(convert("UTF-32LE", "UTF-8", grinning).bytes, bytes({0x00, 0xF6, 0x01, 0x00}));
    EXPECT_EQ(convert("UTF-32BE", "UTF-8", "A\xC3\xA9").bytes, bytes({0, 0, 0, 'A', 0, 0, 0, 0xE9}));
    EXPECT_EQ(convert("UTF-8", "UTF-16LE", bytes({0x3D, 0xD8, 0x00, 0xDE, 'x', 0})).bytes, grinning + "x");
    // 65E5 is split into 4, 6 and 6 bits, which gives the three bytes E6 97 A5.
    EXPECT_EQ(convert("UTF-8", "UTF-32BE", bytes({0, 0, 0x65, 0xE5})).bytes, "\xE6\x97\xA5");

    // F4 80 80 80 (U+100000) converts although utf8_is_valid refuses it.
    EXPECT_EQ(convert("UTF-32BE", "UTF-8", "\xF4\x80\x80\x80").bytes, bytes({0, 0x10, 0, 0}));
    // Beyond U+10FFFF there is no UTF-16 form; UTF-32 carries 6-byte forms.
    EXPECT_EQ(convert("UTF-16LE", "UTF-8", "\xF8\x88\x80\x80\x80").error, EILSEQ);
    // The two lines mark the upper limit: 7FFFFFFF is refused, while 7FFFFFFE still converts to a
    // 6-byte form.
    EXPECT_EQ(convert("UTF-8", "UTF-32LE", bytes({0xFF, 0xFF, 0xFF, 0x7F})).error, EILSEQ);
    EXPECT_EQ(convert("UTF-8", "UTF-32BE", bytes({0x7F, 0xFF, 0xFF, 0xFE})).bytes, "\xFD\xBF\xBF\xBF\xBF\xBE");
}

TEST(charset_converter, builtin_failures_keep_what_was_converted)
{
    // The errors follow iconv: EINVAL when the input ends inside a character, EILSEQ when its
    // bytes cannot form one. The cases that begin with a good character show that its output is
    // kept, although the conversion as a whole fails.
    struct {
        const char* to;
        const char* from;
        std::string input;
        int error;
        std::string kept;
    } const cases[] = {
        {"UTF-8", "UTF-16LE", bytes({'a', 0, 0x00, 0xDC}), EILSEQ, "a"},  // lone low surrogate
        {"UTF-8", "UTF-16LE", bytes({'a', 0, 0x3D, 0xD8}), EINVAL, "a"},  // high surrogate last
        {"UTF-8", "UTF-16BE", bytes({0xD8, 0x3D, 0, 'x'}), EILSEQ, ""},   // high without low
        {"UTF-8", "UTF-16LE", bytes({'a'}), EINVAL, ""},                  // half a unit
        {"UTF-8", "UTF-32LE", bytes({'a', 0, 0, 0, 'b'}), EINVAL, "a"},   // trailing byte
        {"UTF-8", "UTF-32BE", bytes({0, 0, 0xD8, 0}), EILSEQ, ""},        // surrogate
        {"UTF-32LE", "UTF-8", "\xC0\x80", EILSEQ, ""},                    // overlong
        {"UTF-16LE", "UTF-8", "ab\xE6\x97", EINVAL, bytes({'a', 0, 'b', 0})},
        {"UTF-16LE", "UTF-8", "\xED\xA0\x80", EILSEQ, ""},  // surrogate
    };
    for (const auto& c : cases) {
        const conversion result = convert(c.to, c.from, c.input);
        EXPECT_FALSE(result.ok) << c.from << " " << c.input.size();
        EXPECT_EQ(result.error, c.error) << c.from << " " << c.input.size();
        EXPECT_EQ(result.bytes, c.kept) << c.from << " " << c.input.size();
    }
}

TEST(charset_converter, buffers_grow_for_long_input)
{
    std::string text;
    for (int i = 0; i < 1000; i++)
        text += "\xE6\x97\xA5";
    // 1000 characters of three bytes become 4000 bytes, all of it grown from an empty buffer.
    const conversion wide = convert("UTF-32LE", "UTF-8", text);
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(wide.bytes.size(), 4000u);
    EXPECT_EQ(convert("UTF-8", "UTF-32LE", wide.bytes).bytes, text);
    const conversion copy = convert("UTF-8", "UTF-8", text);
    EXPECT_EQ(copy.bytes, text);
    // The same for the iconv path, which has to continue after its output buffer fills up: 3000
    // letters and one more byte, since the two bytes of U+00E9 become E9.
    const conversion latin = convert("ISO-8859-1", "UTF-8", std::string(3000, 'x') + "\xC3\xA9");
    ASSERT_TRUE(latin.ok);
    EXPECT_EQ(latin.bytes, std::string(3000, 'x') + "\xE9");
}

TEST(charset_converter, iconv_conversions)
{
    EXPECT_EQ(convert("UTF-8", "ISO-8859-1", "caf\xE9").bytes, "caf\xC3\xA9");
    // An EBCDIC set, in which A is C1, so that a plain copy would be noticed.
    EXPECT_EQ(convert("IBM1047", "UTF-8", "A").bytes, "\xC1");
    // Latin-1 has no such character. The refusal is EILSEQ, and the a in front of it is kept.
    const conversion refused = convert("ISO-8859-1", "UTF-8", "a\xE6\x97\xA5");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, EILSEQ);
    EXPECT_EQ(refused.bytes, "a");
    // 81 is the first byte of a longer GB18030 character, so the input ends too early rather than
    // being wrong.
    const conversion truncated = convert("UTF-16LE", "GB18030", "a\x81");
    EXPECT_FALSE(truncated.ok);
    EXPECT_EQ(truncated.error, EINVAL);
}

TEST_F(cpp_engine_fixture, unsupported_conversions_are_reported_and_copy)
{
    // An unknown set is reported, and the converter falls back to copying, so callers still get a
    // usable function.
    charset_converter c = make_converter(&engine, "NO-SUCH-SET", "UTF-8");
    EXPECT_EQ(c.function, copy_without_conversion);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "conversion from UTF-8 to NO-SUCH-SET not supported by iconv");

    // Without an engine the fallback is the same but nothing is reported, and the count stays at
    // 1.
    c = make_converter(nullptr, "NO-SUCH-SET", "UTF-8");
    EXPECT_EQ(c.function, copy_without_conversion);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(cpp_engine_fixture, execution_converters_follow_the_options)
{
    // The sets and widths are chosen when the converters are opened, which is why each change of
    // options below comes between a close and the next open.
    cpp_open_converters(&engine);
    EXPECT_EQ(engine.narrow_converter->function, copy_without_conversion);
    EXPECT_EQ(engine.narrow_converter->width, 8);
    EXPECT_EQ(engine.utf8_converter->function, copy_without_conversion);
    EXPECT_EQ(engine.utf16_converter->function, utf8_to_utf16);
    EXPECT_EQ(engine.utf16_converter->descriptor, CHARSET_LITTLE_ENDIAN);
    EXPECT_EQ(engine.utf16_converter->width, 16);
    EXPECT_EQ(engine.utf32_converter->width, 32);
    EXPECT_STREQ(engine.wide_converter->to, "UTF-32LE");
    EXPECT_EQ(engine.wide_converter->width, 32);
    EXPECT_EQ(cpp_basic_char_to_execution(&engine, 'A'), unsigned('A'));
    cpp_close_converters(&engine);
    EXPECT_EQ(engine.narrow_converter, nullptr);

    engine.options.big_endian = 1;
    // The wide set follows the width and byte order of wchar_t: 16 bits, big endian, gives
    // UTF-16BE. At 32 bits it was UTF-32LE, and at 8 bits below it is UTF-8.
    engine.options.wchar_precision = 16;
    engine.options.exec_charset = "IBM1047";
    cpp_open_converters(&engine);
    EXPECT_STREQ(engine.wide_converter->to, "UTF-16BE");
    EXPECT_EQ(engine.wide_converter->descriptor, CHARSET_BIG_ENDIAN);
    EXPECT_EQ(engine.utf32_converter->descriptor, CHARSET_BIG_ENDIAN);
    EXPECT_EQ(engine.narrow_converter->function, convert_with_iconv);
    // Goes through the narrow converter, so A becomes C1 in the EBCDIC set.
    EXPECT_EQ(cpp_basic_char_to_execution(&engine, 'A'), 0xC1u);
    EXPECT_TRUE(reports().empty());
    cpp_close_converters(&engine);

    engine.options.wchar_precision = 8;
    engine.options.exec_charset = nullptr;
    cpp_open_converters(&engine);
    EXPECT_STREQ(engine.wide_converter->to, "UTF-8");
    // The kind of the literal picks the converter. A string with a user-defined suffix is narrow
    // like a plain one.
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_WSTRING), engine.wide_converter);
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_CHAR16), engine.utf16_converter);
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_STRING32), engine.utf32_converter);
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_UTF8CHAR), engine.utf8_converter);
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_STRING), engine.narrow_converter);
    EXPECT_EQ(converter_for_token_kind(&engine, CPP_STRING_USERDEF), engine.narrow_converter);
    cpp_close_converters(&engine);
}

TEST_F(cpp_engine_fixture, basic_characters_that_do_not_convert_to_one_byte)
{
    engine.options.exec_charset = "UTF-16LE";
    cpp_open_converters(&engine);
    // 7F is refused as a character outside the basic set. The letter a is in it but takes two
    // bytes in UTF-16, so it has no single-byte value. Both give 0 and a report.
    EXPECT_EQ(cpp_basic_char_to_execution(&engine, 0x7F), 0u);
    EXPECT_EQ(cpp_basic_char_to_execution(&engine, 'a'), 0u);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ICE);
    EXPECT_EQ(reports()[0].text, "character 0x7f is not in the basic source character set\n");
    EXPECT_EQ(reports()[1].text, "character 0x61 is not unibyte in execution character set");
    cpp_close_converters(&engine);

    engine.options.exec_charset = "ISO-8859-1";
    cpp_open_converters(&engine);
    // The single byte of a is no whole UTF-32 unit, so the conversion itself fails.
    engine.narrow_converter->function = utf32_to_utf8;  // a conversion that fails
    EXPECT_EQ(cpp_basic_char_to_execution(&engine, 'a'), 0u);
    ASSERT_EQ(reports().size(), 3u);
    // Only the beginning of the text is compared; what follows the colon is left open.
    EXPECT_EQ(reports()[2].text.rfind("converting to execution character set: ", 0), 0u);
    // Put back so that the converter is closed in the state in which it was opened.
    engine.narrow_converter->function = convert_with_iconv;
    cpp_close_converters(&engine);
}

TEST(source_buffer_conversion, terminators_and_byte_order_marks)
{
    size_t length = 0;
    // The text is followed by a line end and 15 NULs. After a final \r the line end is another \r,
    // because a \n would join it into a single \r\n.
    EXPECT_EQ(source_buffer(nullptr, "UTF-8", "a\r", &length), std::string("a\r") + "\r" + std::string(15, '\0'));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(source_buffer(nullptr, "utf-8", "ab", &length), std::string("ab") + "\n" + std::string(15, '\0'));
    EXPECT_EQ(source_buffer(nullptr, "UTF-8", "", &length), "\n" + std::string(15, '\0'));
    EXPECT_EQ(length, 0u);
    // The byte-order mark is removed from the text and from its length, which does not count the
    // terminating bytes either.
    EXPECT_EQ(source_buffer(nullptr, "UTF-8", "\xEF\xBB\xBFx", &length).substr(0, 2), "x\n");
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(source_buffer(nullptr, "ISO-8859-1", "caf\xE9", &length).substr(0, 6), std::string("caf\xC3\xA9\n"));
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(source_buffer(nullptr, "UTF-16LE", bytes({0xFF, 0xFE, 'h', 0, 'i', 0}), &length).substr(0, 3),
              "hi\n");  // the byte-order mark, converted to UTF-8, is skipped
}

TEST_F(cpp_engine_fixture, source_buffer_conversion_failures)
{
    size_t length = 1;
    bool failed = false;
    source_buffer(nullptr, "ISO-8859-1", "x", &length, &failed);
    EXPECT_FALSE(failed);
    // A lone low surrogate after an a. With no engine to report to, the result is null and the
    // length 0.
    source_buffer(nullptr, "UTF-16LE", bytes({'a', 0, 0x00, 0xDC}), &length, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(reports().empty());

    // With an engine the same input gives an error report, and the part converted before the bad
    // unit is kept and terminated as usual.
    const std::string kept = source_buffer(&engine, "UTF-16LE", bytes({'a', 0, 0x00, 0xDC}), &length, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(kept.substr(0, 2), "a\n");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "failure to convert UTF-16LE to UTF-8");
}

TEST(utf8_checks, validity_and_byte_order_marks)
{
    // The text is measured with strlen, so no case can hold a NUL. The limit lies between F3 BF BF
    // BF, still valid, and F4 80 80 80.
    struct {
        const char* text;
        bool valid;
    } const cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF3\xBF\xBF\xBF", true},
        {"\xF4\x80\x80\x80", false},
        {"\xC0\x80", false},
        {"\xED\xA0\x80", false},
        {"\xE6\x97", false},
        {"\x80", false},
        {"a\xFF", false},
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_is_valid(reinterpret_cast<const unsigned char*>(c.text), std::strlen(c.text)), c.valid)
            << c.text;
    const auto* mark = reinterpret_cast<const unsigned char*>("\xEF\xBB\xBFx");
    EXPECT_EQ(utf8_bom_length(mark, 4), 3);
    // Three bytes are enough to see the mark; with two it cannot be complete and the length is 0.
    EXPECT_EQ(utf8_bom_length(mark, 3), 3);
    EXPECT_EQ(utf8_bom_length(mark, 2), 0);
    EXPECT_EQ(utf8_bom_length(reinterpret_cast<const unsigned char*>("abc"), 3), 0);
    EXPECT_STREQ(cpp_default_input_charset(), "UTF-8");
    // Case is ignored in the name, but the hyphen is required.
    EXPECT_TRUE(input_charset_is_utf8("utf-8"));
    EXPECT_FALSE(input_charset_is_utf8("UTF8"));
}
