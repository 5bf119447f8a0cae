// Escapes in string literals of every kind, their values in the execution
// character sets and the reports they call for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "literal_engine_fixture.h"

namespace {

// "c3 a9 00" for the bytes C3 A9 00.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Taking each byte as unsigned keeps the digit index in range: C3 gives c and 3, where a
    // signed char could be negative and index before the table.
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One row of a table: the dialect to switch to, the literal as written with its quotes, and what
// interpreting it must give.
struct escape_case {
    dialect language;
    const char* spelling;
    const char* bytes;  // hex, the NUL included
    // The complete list in order, so an empty list means that no report at all may appear.
    std::vector<seen_message> reports;
};

class StringLiteral : public literal_engine {
protected:
    // The dialect is set first and the messages are cleared just before interpreting, so each row
    // sees only its own reports. The spelling is printed on failure to identify the row.
    void check(const escape_case& c)
    {
        use(c.language);
        messages().clear();
        EXPECT_EQ(hex(interpret(c.spelling)), c.bytes) << c.spelling;
        EXPECT_EQ(messages(), c.reports) << c.spelling;
    }
};

TEST_F(StringLiteral, SimpleEscapes)
{
    // An unknown escape keeps the character after the backslash, so \q gives 71. The forms \( \{
    // \[ \% and \e are accepted quietly unless the dialect is pedantic. In reports, a control
    // character or space is shown in octal: byte 01 as \001 and a space as \040.
    const escape_case cases[] = {
        {dialect::C11, R"("\\\'\"\?")", "5c 27 22 3f 00", {}},
        {dialect::C11, R"("\a\b\f\n\r\t\v")", "07 08 0c 0a 0d 09 0b 00", {}},
        {dialect::C11, R"("\(\{\[\%")", "28 7b 5b 25 00", {}},
        {dialect::C11_PEDANTIC, R"("\(")", "28 00", {a_pedwarn("unknown escape sequence: '\\('")}},
        {dialect::C11, R"("\e\E")", "1b 1b 00", {}},
        {dialect::C11_PEDANTIC, R"("\e")", "1b 00", {a_pedwarn("non-ISO-standard escape sequence, '\\e'")}},
        {dialect::C11, R"("\q")", "71 00", {a_pedwarn("unknown escape sequence: '\\q'")}},
        {dialect::C11, "\"\\\x01\"", "01 00", {a_pedwarn("unknown escape sequence: '\\001'")}},
        {dialect::C11, "\"a\\ \"", "61 20 00", {a_pedwarn("unknown escape sequence: '\\040'")}},
    };
    for (const auto& c : cases)
        check(c);

    // The table ends in C11, which stays in force here; only the option changes. The messages are
    // cleared by hand because check is not used.
    engine.options.warn_traditional = 1;
    messages().clear();
    EXPECT_EQ(hex(interpret(R"("\a")")), "07 00");
    EXPECT_EQ(messages(),
              std::vector{a_warning("the meaning of '\\a' is different in traditional C", CPP_WARN_TRADITIONAL)});
}

TEST_F(StringLiteral, NumericEscapes)
{
    // Values too large for a byte keep their low eight bits: \x100 is 256 and gives 00,
    // \x123456789 gives 89, \400 gives 00. Leading zeros do not count as overflow. An octal escape
    // takes at most three digits, so \1234 is \123 (53) followed by the character 4 (34). Empty or
    // unterminated braces report an error and add no byte, whereas \o12 without braces reports an
    // error but still gives 0a.
    const escape_case cases[] = {
        {dialect::C11, R"("\x41\x7a")", "41 7a 00", {}},
        {dialect::CXX23, R"("\x{41}")", "41 00", {}},
        {dialect::C11_PEDANTIC,
         R"("\x{41}")",
         "41 00",
         {a_pedwarn("delimited escape sequences are only valid in C++23")}},
        {dialect::C11, R"("\x100")", "00 00", {a_pedwarn("hex escape sequence out of range")}},
        {dialect::C11, R"("\x000000041")", "41 00", {}},
        {dialect::C11, R"("\x123456789")", "89 00", {a_pedwarn("hex escape sequence out of range")}},
        {dialect::C11, R"("\xg")", "67 00", {an_error("\\x used with no following hex digits")}},
        {dialect::CXX23, R"("\x{}")", "00", {an_error("empty delimited escape sequence")}},
        {dialect::CXX23, R"("\x{41")", "00", {an_error("'\\x{' not terminated with '}' after \\x{41")}},
        {dialect::C11, R"("\101\0\1234")", "41 00 53 34 00", {}},
        {dialect::C11, R"("\400")", "00 00", {a_pedwarn("octal escape sequence out of range")}},
        {dialect::C11, R"("\o12")", "0a 00", {an_error("'\\o' not followed by '{'")}},
        {dialect::CXX23, R"("\o{101}\o{0000000101}")", "41 41 00", {}},
        {dialect::C11_PEDANTIC,
         R"("\o{7}")",
         "07 00",
         {a_pedwarn("delimited escape sequences are only valid in C++23")}},
        {dialect::CXX23, R"("\o{}")", "00", {an_error("empty delimited escape sequence")}},
        {dialect::CXX23, R"("\o{17")", "00", {an_error("'\\o{' not terminated with '}' after \\o{17")}},
        {dialect::CXX23, R"("\o{77777777777}")", "ff 00", {a_pedwarn("octal escape sequence out of range")}},
    };
    for (const auto& c : cases)
        check(c);
}

TEST_F(StringLiteral, UniversalCharacterNames)
{
    const escape_case cases[] = {
        {dialect::C11, R"("\u00e9")", "c3 a9 00", {}},
        {dialect::C11, R"("\u0041")", "01 00", {an_error("\\u0041 is not a valid universal character")}},
        {dialect::CXX23, R"("\u0041")", "41 00", {}},
        {dialect::C11, R"("\u0024\u0040\u0060")", "24 40 60 00", {}},
        {dialect::CXX23, R"("\U0001F600")", "f0 9f 98 80 00", {}},
        {dialect::CXX23, R"("\uD800")", "01 00", {an_error("\\uD800 is not a valid universal character")}},
        {dialect::CXX23, R"("\u12")", "01 00", {an_error("incomplete universal character name \\u12")}},
        {dialect::CXX23, R"("\u{1F600}")", "f0 9f 98 80 00", {}},
        {dialect::CXX23, R"("\u{0000000041}")", "41 00", {}},
        {dialect::CXX23,
         R"("\u{110000000}")",
         "01 00",
         {an_error("\\u{110000000} is not a valid universal character")}},
        {dialect::C11_PEDANTIC,
         R"("\u{e9}")",
         "c3 a9 00",
         {a_pedwarn("delimited escape sequences are only valid in C++23")}},
        {dialect::CXX23, R"("\u{}")", "01 00", {an_error("empty delimited escape sequence")}},
        {dialect::CXX23, R"("\u{e9")", "01 00", {an_error("'\\u{' not terminated with '}' after \\u{e9")}},
        {dialect::CXX23, R"("\U00110000")", "f4 90 80 80 00", {a_pedwarn("\\U00110000 is outside the UCS codespace")}},
        {dialect::CXX17, R"("\U00110000")", "f4 90 80 80 00", {}},
        {dialect::C90,
         R"("\u00e9")",
         "c3 a9 00",
         {a_warning("universal character names are only valid in C++ and C99")}},
    };
    for (const auto& c : cases)
        check(c);

    // The expectation of exactly one message counts on use dropping those that the table left
    // behind.
    use(dialect::C11);
    engine.options.warn_c90_c99 = 1;
    EXPECT_EQ(hex(interpret(R"("\u00e9")")), "c3 a9 00");
    EXPECT_EQ(messages(), std::vector{a_warning("C99's universal character names are incompatible with C90")});
    // The dialect changes before the option is set, so the warning is checked with C++23 in force.
    use(dialect::CXX23);
    engine.options.warn_traditional = 1;
    EXPECT_EQ(hex(interpret(R"("\U000000e9")")), "c3 a9 00");
    EXPECT_EQ(messages(),
              std::vector{a_warning("the meaning of '\\U' is different in traditional C", CPP_WARN_TRADITIONAL)});
}

TEST_F(StringLiteral, NamedCharacters)
{
    const escape_case cases[] = {
        {dialect::CXX23, R"("\N{LATIN SMALL LETTER A WITH ACUTE}")", "c3 a1 00", {}},
        {dialect::CXX23,
         R"("\N{latin small letter a with acute}")",
         "c3 a1 00",
         {an_error("\\N{latin small letter a with acute} is not a valid universal character"),
          a_note("did you mean \\N{LATIN SMALL LETTER A WITH ACUTE}?")}},
        {dialect::CXX23,
         R"("\N{NO SUCH CHARACTER}")",
         "c3 80 00",
         {an_error("\\N{NO SUCH CHARACTER} is not a valid universal character")}},
        {dialect::CXX23, R"("\N{}")", "40 00", {an_error("empty named universal character escape sequence")}},
        {dialect::CXX23, R"("\N{SPACE")", "01 00", {an_error("'\\N{' not terminated with '}' after \\N{SPACE")}},
        {dialect::CXX23, R"("\N00e9")", "c3 a9 00", {an_error("'\\N' not followed by '{'")}},
        {dialect::C11_PEDANTIC,
         R"("\N{DIGIT ZERO}")",
         "01 00",
         {a_pedwarn("named universal character escapes are only valid in C++23"),
          an_error("\\N{DIGIT ZERO} is not a valid universal character")}},
        {dialect::CXX23, R"("\N{HANGUL SYLLABLE GAG}\N{CJK UNIFIED IDEOGRAPH-4E00}")", "ea b0 81 e4 b8 80 00", {}},
    };
    for (const auto& c : cases)
        check(c);
}

TEST_F(StringLiteral, KindsPrefixesAndRawStrings)
{
    // Wide and UTF-32 units take four bytes and UTF-16 units two, low byte first. U+1F600 needs a
    // surrogate pair: 1F600 less 10000 is F600, whose top ten bits give D83D and low ten bits
    // DE00, stored as 3d d8 00 de. \x12345 keeps its low 16 bits, 2345. In a UTF-8 string \xff
    // stays the single byte ff, since numeric escapes are not encoded. Raw strings keep the
    // backslash and n as two characters.
    const struct {
        const char* spelling;
        cpp_token_kind kind;
        const char* bytes;
    } cases[] = {
        {R"(L"A\x{42}")", CPP_WSTRING, "41 00 00 00 42 00 00 00 00 00 00 00"},
        {R"(u"\u00e9")", CPP_STRING16, "e9 00 00 00"},
        {R"(u"\U0001F600")", CPP_STRING16, "3d d8 00 de 00 00"},
        {R"(U"\N{GRINNING FACE}")", CPP_STRING32, "00 f6 01 00 00 00 00 00"},
        {R"(u8"\u00e9\xff")", CPP_UTF8STRING, "c3 a9 ff 00"},
        {R"(u"\x12345")", CPP_STRING16, "45 23 00 00"},
        {R"(R"x(a\n)x")", CPP_STRING, "61 5c 6e 00"},
        {R"t(LR"(é)")t", CPP_WSTRING, "e9 00 00 00 00 00 00 00"},
        {R"t(u8R"(")")t", CPP_UTF8STRING, "22 00"},
        {"'a'", CPP_CHAR, "61 00"},
    };
    // Only the bytes are compared here; reports, such as one for the oversized \x12345, are not
    // checked.
    for (const auto& c : cases)
        EXPECT_EQ(hex(interpret(c.spelling, c.kind)), c.bytes) << c.spelling;

    // The option is set before reopen so that the engine is set up again with it. Both converted
    // characters and numeric escapes then put the high byte first: \x{1234} becomes 12 34.
    engine.options.big_endian = 1;
    reopen();
    EXPECT_EQ(hex(interpret(R"(L"A")", CPP_WSTRING)), "00 00 00 41 00 00 00 00");
    EXPECT_EQ(hex(interpret(R"(u"\x{1234}")", CPP_STRING16)), "12 34 00 00");
}

TEST_F(StringLiteral, ConcatenationAndCounts)
{
    // Adjacent tokens join into one string with a single NUL at the end, and a u8 token may stand
    // among plain ones. Escapes end with their token, so \x41 cannot run on into the b of the
    // next.
    const std::string tokens[] = {R"("a\x41")", R"(u8"b")", R"("\u00e9")"};
    // These entries point into tokens, which therefore has to stay alive and unchanged until the
    // call returns.
    std::vector<counted_string> strings;
    for (const auto& t : tokens)
        strings.push_back({uint32_t(t.size()), reinterpret_cast<const unsigned char*>(t.data())});
    counted_string out{};
    ASSERT_TRUE(cpp_interpret_strings(&engine, strings.data(), strings.size(), &out, CPP_STRING));
    EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(out.text), out.length)), "61 41 62 c3 a9 00");
    // The text is allocated by the interpreter and belongs to the caller, who releases it with
    // free. The cast only removes const.
    std::free(const_cast<unsigned char*>(out.text));

    // No tokens: an empty string, or nothing at all to do.
    ASSERT_TRUE(cpp_interpret_strings(&engine, nullptr, 0, &out, CPP_WSTRING));
    // The length counts the terminator, so an empty wide string is the four bytes of one wide NUL.
    EXPECT_EQ(out.length, 4u);
    std::free(const_cast<unsigned char*>(out.text));
    // With no output, readers or ranges there is nowhere to put a result, and the call still
    // succeeds.
    EXPECT_TRUE(cpp_interpret_string_1(&engine, nullptr, 0, nullptr, CPP_STRING, nullptr, nullptr));
}

TEST_F(StringLiteral, ExecutionCharacterSets)
{
    // In Latin-1 each of the three characters is one byte, whether typed directly, by number or by
    // name. The literal é is c3 a9 in the source and e9 in the result, while \xff skips conversion
    // and stays ff.
    engine.options.exec_charset = "ISO-8859-1";
    reopen();
    EXPECT_EQ(hex(interpret(R"("é\u00e9\N{POUND SIGN}\xff")")), "e9 e9 a3 ff 00");

    engine.options.exec_charset = "ASCII";
    reopen();
    // Old messages are removed before each attempt, so the counts below belong to one literal.
    messages().clear();
    EXPECT_EQ(interpret(R"("é")"), "failed");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].level, CPP_LEVEL_ERROR);
    // rfind starting at position 0 succeeds only for a prefix. The system's explanation after the
    // colon is left unchecked.
    EXPECT_EQ(messages()[0].text.rfind("converting to execution character set: ", 0), 0u);
    messages().clear();
    EXPECT_EQ(interpret(R"("\u00e9")"), "failed");
    ASSERT_EQ(messages().size(), 1u);
    // The text depends on which step failed: a plain character, a universal character name here,
    // or a simple escape below.
    EXPECT_EQ(messages()[0].text.rfind("converting UCN to execution character set: ", 0), 0u);
    messages().clear();
    // The backslash is followed by the lone byte C3, which does not form a whole UTF-8 character.
    // Two messages come out, and the conversion failure is the second.
    EXPECT_EQ(interpret("\"\\\xc3\""), "failed");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].text.rfind("converting escape sequence to execution character set: ", 0), 0u);

    // Untranslated: the narrow set is left alone for the literal.
    const std::string spelling = R"("é")";
    // ASCII is still the execution character set, and the same literal failed under it above.
    // Untranslated, it succeeds and keeps its source bytes c3 a9, with a one-byte NUL even though
    // the kind asked for is wide.
    const counted_string token{uint32_t(spelling.size()), reinterpret_cast<const unsigned char*>(spelling.data())};
    counted_string out{};
    ASSERT_TRUE(cpp_interpret_string_untranslated(&engine, &token, 1, &out, CPP_WSTRING));
    EXPECT_EQ(hex(std::string(reinterpret_cast<const char*>(out.text), out.length)), "c3 a9 00");
    std::free(const_cast<unsigned char*>(out.text));
    // The narrow converter must be the iconv one again afterwards, or later literals would also go
    // untranslated.
    EXPECT_EQ(engine.narrow_converter->function, convert_with_iconv);
}

TEST_F(StringLiteral, MissingOpenQuote)
{
    // One spelling has no prefix and the other only a prefix; neither has a quote. Each adds
    // exactly one message, and the list starts empty because nothing ran before in this test.
    EXPECT_EQ(interpret("abc"), "failed");
    EXPECT_EQ(interpret("u8"), "failed");
    EXPECT_EQ(messages(), (std::vector{an_error("missing open quote"), an_error("missing open quote")}));
}

}  // namespace
