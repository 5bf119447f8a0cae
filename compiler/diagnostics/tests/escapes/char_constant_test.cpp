// Values, character counts and signedness of character constants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "literal_engine_fixture.h"

namespace {

// One row gives a spelling with its prefix and quotes, the token kind passed beside it, and the
// full expected outcome. Nothing here derives the kind from the prefix, so a new row has to keep
// the two in agreement.
struct constant_case {
    const char* spelling;
    cpp_token_kind kind;
    uint32_t value;
    unsigned seen;
    int is_unsigned;
    std::vector<seen_message> reports;
};

class CharConstant : public literal_engine {
protected:
    // Runs one row under whatever options the engine holds at that moment, so an option set
    // between calls affects the later ones. The reports are cleared first and then compared as a
    // whole list, so an extra report fails the row just as a lacking one does.
    void check(const constant_case& c)
    {
        messages().clear();
        const std::string spelling = c.spelling;
        // The token borrows the bytes of the local string, which therefore has to live until the
        // call returns.
        const counted_string token{uint32_t(spelling.size()), reinterpret_cast<const unsigned char*>(spelling.data())};
        // No row expects 99, so an output left unwritten shows up even where 0 is expected.
        unsigned seen = 99;
        int is_unsigned = 99;
        EXPECT_EQ(cpp_interpret_char_constant(&engine, &token, c.kind, &seen, &is_unsigned), c.value) << c.spelling;
        EXPECT_EQ(seen, c.seen) << c.spelling;
        EXPECT_EQ(is_unsigned, c.is_unsigned) << c.spelling;
        EXPECT_EQ(messages(), c.reports) << c.spelling;
    }
};

// The same text is a warning for plain constants and for wide ones in C11, but an error for u8
// constants and for wide ones in C++23.
const seen_message too_long_warning = a_warning("character constant too long for its type");
const seen_message too_long_error = an_error("character constant too long for its type");
const seen_message empty = an_error("empty character constant");

TEST_F(CharConstant, NarrowConstants)
{
    engine.options.warn_multichar = 1;
    // Characters are packed eight bits at a time: 'ab' gives 0x61 << 8 | 0x62 = 0x6162. Five
    // characters overflow 32 bits, so 'abcde' keeps the last four and counts 4. A single '\xff' is
    // sign-extended from 8 bits to 0xFFFFFFFF.
    const constant_case cases[] = {
        {"'a'", CPP_CHAR, 0x61, 1, 0, {}},
        {R"('\xff')", CPP_CHAR, 0xFFFFFFFF, 1, 0, {}},
        {R"('\n')", CPP_CHAR, 10, 1, 0, {}},
        {"'ab'", CPP_CHAR, 0x6162, 2, 0, {a_warning("multi-character character constant", CPP_WARN_MULTICHAR)}},
        {"'\xff\xfe'", CPP_CHAR, 0xFFFE, 2, 0, {a_warning("multi-character character constant", CPP_WARN_MULTICHAR)}},
        {"'abcde'", CPP_CHAR, 0x62636465, 4, 0, {too_long_warning}},
        {"u8'a'", CPP_UTF8CHAR, 0x61, 1, 0, {}},
        {"u8'ab'", CPP_UTF8CHAR, 0x62, 1, 0, {too_long_error}},
        {"''", CPP_CHAR, 0, 0, 0, {empty}},
        {"u8''", CPP_UTF8CHAR, 0, 0, 0, {empty}},
        {R"('\x')", CPP_CHAR, 0, 0, 0, {an_error("\\x used with no following hex digits")}},
    };
    for (const auto& c : cases)
        check(c);

    engine.options.unsigned_char = 1;
    engine.options.unsigned_utf8_char = 1;
    check({R"('\xff')", CPP_CHAR, 0xFF, 1, 1, {}});
    check({R"(u8'\xff')", CPP_UTF8CHAR, 0xFF, 1, 1, {}});
    // Several characters make an int, so the result stays signed although plain char is now
    // unsigned.
    check({R"('\xff\xff')",
           CPP_CHAR,
           0xFFFF,
           2,
           0,
           {a_warning("multi-character character constant", CPP_WARN_MULTICHAR)}});
}

TEST_F(CharConstant, WideConstants)
{
    // A wide constant keeps only its last character, hence 0x62 and a count of 1 for 'ab'. A
    // failed or empty constant reports signed, even for the char16_t kind that otherwise yields 1.
    const constant_case cases[] = {
        {"L'a'", CPP_WCHAR, 0x61, 1, 0, {}},
        {R"(L'\xffffffff')", CPP_WCHAR, 0xFFFFFFFF, 1, 0, {}},
        {R"(u'\xffff')", CPP_CHAR16, 0xFFFF, 1, 1, {}},
        {R"(U'\U0001F600')", CPP_CHAR32, 0x1F600, 1, 1, {}},
        {"L'ab'", CPP_WCHAR, 0x62, 1, 0, {too_long_error}},
        {"u'ab'", CPP_CHAR16, 0x62, 1, 1, {too_long_error}},
        {"L''", CPP_WCHAR, 0, 0, 0, {empty}},
        {R"(u'\x{}')", CPP_CHAR16, 0, 0, 0, {an_error("empty delimited escape sequence")}},
    };
    for (const auto& c : cases)
        check(c);

    use(dialect::C11);
    check({"L'ab'", CPP_WCHAR, 0x62, 1, 0, {too_long_warning}});
    check({"u'ab'", CPP_CHAR16, 0x62, 1, 1, {too_long_warning}});

    // 16-bit wchar_t, big-endian: sign-extended unless unsigned.
    engine.options.wchar_precision = 16;
    engine.options.big_endian = 1;
    // Width and byte order are fixed when the converters are opened, so they must be reopened
    // here. The signedness option below takes effect without that.
    reopen();
    check({R"(L'\xfffe')", CPP_WCHAR, 0xFFFFFFFE, 1, 0, {}});
    check({R"(u'\x1234')", CPP_CHAR16, 0x1234, 1, 1, {}});
    engine.options.unsigned_wchar = 1;
    check({R"(L'\xfffe')", CPP_WCHAR, 0xFFFE, 1, 1, {}});
}

TEST_F(CharConstant, FailedConversionGivesZeros)
{
    // The two bytes of the spelling are one UTF-8 character that ASCII can't represent, so the
    // conversion fails and the outputs must be set to 0 rather than left at 99.
    engine.options.exec_charset = "ASCII";
    reopen();
    const std::string spelling = "'\xc3\xa9'";
    const counted_string token{uint32_t(spelling.size()), reinterpret_cast<const unsigned char*>(spelling.data())};
    unsigned seen = 99;
    int is_unsigned = 99;
    EXPECT_EQ(cpp_interpret_char_constant(&engine, &token, CPP_CHAR, &seen, &is_unsigned), 0u);
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(is_unsigned, 0);
    ASSERT_EQ(messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the prefix
    // and leaves the system's error wording open.
    EXPECT_EQ(messages()[0].text.rfind("converting to execution character set: ", 0), 0u);
}

}  // namespace
