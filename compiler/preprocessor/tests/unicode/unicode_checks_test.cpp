/*
 * Checks the lexer's reports on invalid UTF-8, on bidirectional control characters and on
 * characters outside a normal form. The fixture tests select a language, set options, lex a short
 * source and compare the recorded reports. The plain tests call the escape classifier and the
 * stack of open contexts directly. That stack is reached without an engine and outlives a test, so
 * whoever leaves contexts open must clear it.
 */
#include "../lexer/lexer_fixture.h"

#include "unicode/bidi_stack.h"
#include "unicode/unicode_checks.h"

namespace {

class UnicodeChecks : public lexer_fixture {
protected:
    void TearDown() override
    {
        // Contexts left open by a failed test would otherwise be counted in the next one.
        bidi_forget_contexts();
        lexer_fixture::TearDown();
    }
};

struct bad_utf8_case {
    const char* source;
    const char* reports;
    std::size_t tokens;
};

TEST_F(UnicodeChecks, InvalidUtf8IsReportedOncePerSequence)
{
    // C3 needs a continuation byte and "(" is none, so C3 is reported alone and "(" stays a token.
    // The cut-off F0 9F 98 is one report but three tokens, with x as the fourth. E0 80 AF is an
    // overlong form and is reported as a whole.
    const bad_utf8_case cases[] = {
        {"\x80", "invalid UTF-8 character <80>\n", 1},
        {"\xC3\x28", "invalid UTF-8 character <c3>\n", 2},
        {"\xF0\x9F\x98 x", "invalid UTF-8 character <f0><9f><98>\n", 4},
        {"/* \xFF\xC3\xA9 */ x", "invalid UTF-8 character <ff>\n", 1},
        {"\"\xE0\x80\xAF\" x", "invalid UTF-8 character <e0><80><af>\n", 2},
        {"\xC3\xA7 // \xC3\xA7", "", 1},
    };
    for (const bad_utf8_case& c : cases) {
        select(LANG_VAM_C89);
        engine->options.warn_bad_utf8 = 1;
        lexer_reports().clear();
        EXPECT_EQ(lex(c.source).size(), c.tokens) << c.source;
        EXPECT_EQ(report_texts(), c.reports) << c.source;
        for (const lexer_report& report : reports())
            EXPECT_EQ(report.reason, CPP_WARN_INVALID_UTF8);
    }
}

TEST_F(UnicodeChecks, InvalidUtf8IsPedanticWhenAsked)
{
    engine->options.warn_bad_utf8 = 2;
    // Both settings matter for the level checked below: with pedantic on, the report is a pedantic
    // warning, while the byte itself still becomes an ordinary CPP_OTHER token.
    engine->options.pedantic = 1;
    const std::vector<lexed_token> tokens = lex("\x80");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, CPP_OTHER);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);

    // No option is set after this select(), and invalid bytes in text, in a comment and in a
    // string must then all stay silent.
    select(LANG_VAM_C17);
    lexer_reports().clear();
    lex("\x80 /* \xFF */ \"\xFF\"");
    EXPECT_TRUE(reports().empty()) << report_texts();
}

struct bidi_case {
    unsigned char level;
    const char* source;
    const char* reports;
};

TEST_F(UnicodeChecks, BidirectionalControlCharacters)
{
    const bidi_case cases[] = {
        {1, "/* \xE2\x80\xAE */", "unpaired UTF-8 bidirectional control character detected\n"},
        {1, "// \xE2\x81\xA6 \xE2\x80\xAA", "unpaired UTF-8 bidirectional control characters detected\n"},
        {1, "\"\xE2\x80\xAE\xE2\x80\xAC\"", ""},
        {3, "\"\xE2\x80\xAE\xE2\x80\xAC\"",
         "found problematic Unicode character \"U+202E (RIGHT-TO-LEFT OVERRIDE)\"\n"},
        {1, "'\xE2\x81\xA9'", ""},
        {2, "'\xE2\x81\xA9'", "\"U+2069 (POP DIRECTIONAL ISOLATE)\" is closing an unopened context\n"},
        {3, "/* \xE2\x80\x8F */", "found problematic Unicode character \"U+200F (RIGHT-TO-LEFT MARK)\"\n"},
        {5, "\"\\u202a\xE2\x80\xAC\"",
         "UTF-8 vs UCN mismatch when closing a context by \"U+202C (POP DIRECTIONAL FORMATTING)\"\n"},
        {1, "\"\\u202a\"", ""},
        {7, "\"\\N{RIGHT-TO-LEFT OVERRIDE}\"",
         "found problematic Unicode character \"U+202E (RIGHT-TO-LEFT OVERRIDE)\"\n"
         "unpaired UTF-8 bidirectional control character detected\n"},
        {3, "R\"(\xE2\x80\xAA)\"",
         "found problematic Unicode character \"U+202A (LEFT-TO-RIGHT EMBEDDING)\"\n"
         "unpaired UTF-8 bidirectional control character detected\n"},
        {0, "/* \xE2\x80\xAE */", ""},
    };
    for (const bidi_case& c : cases) {
        select(LANG_VAM_CXX11);
        engine->options.bidi_level = c.level;
        lexer_reports().clear();
        lex(c.source);
        EXPECT_EQ(report_texts(), c.reports) << int(c.level) << " " << c.source;
        for (const lexer_report& report : reports())
            EXPECT_EQ(report.reason, CPP_WARN_BIDIRECTIONAL);
        // The end of a literal or comment must empty the stack, paired or not, so that nothing
        // carries over into the next token.
        EXPECT_EQ(bidi_open_count(), 0u);
    }
}

struct column_case {
    unsigned char bidi_level;
    const char* source;
    int column;
};

// Invalid bytes are reported at their own column; an unpaired context at
// the character that ends the literal or comment.
TEST_F(UnicodeChecks, ReportsPointAtTheirCharacter)
{
    // Columns count bytes from 1. In the fourth row the quote is column 1, the control character
    // takes 2 to 4, and the report is at the closing quote, 5. In the raw string it is at the
    // final quote, 8, and not at the ")" in 7.
    const column_case cases[] = {
        {0, "\x80", 1},
        {0, "ab \"\xFF\"", 5},
        {0, "/* \xC3\x28 */", 4},
        {1, "\"\xE2\x80\xAE\"", 5},
        {1, "x = '\xE2\x80\xAE'", 9},
        {1, "R\"(\xE2\x80\xAE)\"", 8},
    };
    for (const column_case& c : cases) {
        select(LANG_VAM_CXX11);
        engine->options.warn_bad_utf8 = 1;
        engine->options.bidi_level = c.bidi_level;
        lexer_reports().clear();
        lex(c.source);
        ASSERT_EQ(reports().size(), 1u) << c.source << "\n" << report_texts();
        EXPECT_EQ(reports()[0].column, c.column) << c.source;
    }
}

// A control character that cannot go on a name is checked once, as the
// character after the name.
TEST_F(UnicodeChecks, ControlCharacterAfterANameIsReportedOnce)
{
    const char* const sources[] = {"a\xE2\x80\x8F", "a\\u200f", "\xE2\x80\x8F", "a\\u{200f}"};
    for (const char* source : sources) {
        select(LANG_ISO_C17);
        engine->options.bidi_level = 7;
        lexer_reports().clear();
        lex(source);
        std::size_t bidi_reports = 0;
        // Only bidirectional reports are counted, because a stray character may cause others too.
        for (const lexer_report& report : reports())
            bidi_reports += report.reason == CPP_WARN_BIDIRECTIONAL;
        EXPECT_EQ(bidi_reports, 1u) << source << "\n" << report_texts();
    }
}

TEST_F(UnicodeChecks, UnpairedContextsShowEveryOpenRange)
{
    lex("/* \xE2\x80\xAE \xE2\x81\xA7 */");
    ASSERT_EQ(reports().size(), 1u);
    // Two contexts are open, U+202E and U+2067, and one more range marks the place of the report
    // itself.
    EXPECT_EQ(reports()[0].ranges, 3u);
}

TEST(BidiClassification, EscapesOfControlCharacters)
{
    struct ucn_case {
        const char* text;
        bool is_long;
        bidi_kind kind;
    };
    // Four digits are read, or eight when is_long is set, or those between braces. The whole value
    // must match: 1202E and 0001202a are not taken for 202E and 202A by their low digits, and a
    // brace left open gives BIDI_NONE.
    const ucn_case cases[] = {
        {"202a", false, BIDI_LRE},     {"202E", false, BIDI_RLO},    {"2066", false, BIDI_LRI},
        {"200f", false, BIDI_RLM},     {"0000202c", true, BIDI_PDF}, {"{0000202E}", false, BIDI_RLO},
        {"{1202E}", false, BIDI_NONE}, {"{202E", false, BIDI_NONE},  {"0001202a", true, BIDI_NONE},
        {"2069", false, BIDI_PDI},     {"00e9", false, BIDI_NONE},
    };
    for (const ucn_case& c : cases) {
        const unsigned char* text = reinterpret_cast<const unsigned char*>(c.text);
        const unsigned char* end = nullptr;
        EXPECT_EQ(bidi_kind_from_ucn(text, c.is_long, &end), c.kind) << c.text;
    }
}

TEST(BidiStack, ContextsOpenAndCloseInPairs)
{
    on_char(BIDI_RLI, false, 10);
    on_char(BIDI_LRE, true, 11);
    EXPECT_EQ(bidi_expected_closer(), BIDI_PDF);
    // Closing the isolate also drops the embedding opened inside it, so the count goes from 2 to 0
    // and the later BIDI_PDF finds nothing to close.
    on_char(BIDI_PDI, false, 12);
    EXPECT_EQ(bidi_open_count(), 0u);
    on_char(BIDI_PDF, false, 13);
    EXPECT_EQ(bidi_expected_closer(), BIDI_NONE);

    for (unsigned i = 0; i < 40; ++i)
        on_char(BIDI_LRO, false, i);
    EXPECT_EQ(bidi_open_count(), 40u);
    // Index 0 is the oldest context and the highest index the newest. One closer removes only the
    // newest, leaving 39.
    EXPECT_EQ(bidi_open_context(39).location, 39u);
    EXPECT_EQ(bidi_open_context(0).location, 0u);
    on_char(BIDI_PDF, false, 50);
    EXPECT_EQ(bidi_open_count(), 39u);
    // This test has no fixture to clear the stack, and 39 contexts are still open here.
    bidi_forget_contexts();
    EXPECT_STREQ(to_str(BIDI_FSI), "U+2068 (FIRST STRONG ISOLATE)");
    EXPECT_STREQ(to_str(BIDI_LRM), "U+200E (LEFT-TO-RIGHT MARK)");
}

TEST_F(UnicodeChecks, CompatibilityCharacterIsNotInNfkc)
{
    engine->options.normalization_level = 0;
    // The bytes are U+00AA, a compatibility character: NFC keeps it, but NFKC turns it into a
    // plain "a".
    lex("\xC2\xAA");
    ASSERT_EQ(reports().size(), 1u) << report_texts();
    EXPECT_EQ(reports()[0].text, "`\\U000000aa' is not in NFKC");
    EXPECT_EQ(reports()[0].reason, CPP_WARN_NORMALIZE);
}

}  // namespace
