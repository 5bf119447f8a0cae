// The strict JSON checker that the output tests and the fuzz target use.

#include "strict_json.h"

#include <gtest/gtest.h>

namespace {

// Checks strict_json_error by its whole message, so the wording and the byte offset both count,
// and an empty string means the text was accepted. The two tests run tables of good and bad texts
// and print the text that fails.
TEST(strict_json, accepts_the_standard_grammar)
{
    // The escaped surrogates pass only as a high and low pair. The raw bytes f4 8f bf bf are
    // U+10FFFF, the last code point allowed.
    const char* const texts[] = {
        "[]",
        " {} \n",
        "0",
        "-0.5e+10",
        "1E-2",
        "\"\"",
        "true",
        "null",
        "{\"a\": [1, {\"b\": false}], \"c\": \"\\u00e9\\ud83d\\ude00\\\"\\\\\\/\\b\\f\\n\\r\\t\"}",
        "\"caf\xc3\xa9 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf \xef\xbf\xbd\"",
    };
    for (const char* text : texts)
        EXPECT_EQ(strict_json_error(text), "") << text;
}

TEST(strict_json, rejects_what_lenient_readers_let_through)
{
    // The text is a std::string because one sample holds a zero byte, which needs an explicit
    // length.
    struct sample {
        std::string text;
        const char* error;
    };
    // Escape errors give the byte after the part read: "\x41" fails at 3, just past the x. Errors
    // in UTF-8 give the lead byte.
    const sample samples[] = {
        {"", "missing value at byte 0"},
        {"[1,]", "bad value at byte 3"},
        {"[1] [2]", "text after the value at byte 4"},
        {"{'a': 1}", "expected a key at byte 1"},
        {"NaN", "bad value at byte 0"},
        {"01", "leading zero at byte 1"},
        {"1.", "bad fraction at byte 2"},
        {"\xef\xbb\xbf[]", "bad value at byte 0"},
        {"\"a\tb\"", "control byte in a string at byte 2"},
        {std::string("\"\0\"", 3), "control byte in a string at byte 1"},
        {"\"\\x41\"", "bad escape at byte 3"},
        {"\"\\ud800\"", "lone high surrogate escape at byte 7"},
        {"\"\\udc00\"", "lone low surrogate escape at byte 7"},
        {"\"\xff\"", "byte that does not begin UTF-8 at byte 1"},
        {"\"\xc3\"", "bad UTF-8 continuation byte at byte 1"},
        {"\"\xe2\x82", "UTF-8 cut short at byte 1"},
        {"\"\xc0\xaf\"", "byte that does not begin UTF-8 at byte 1"},
        {"\"\xe0\x80\xaf\"", "overlong UTF-8 at byte 1"},
        {"\"\xed\xa0\x80\"", "UTF-8 surrogate at byte 1"},
        {"\"\xf4\x90\x80\x80\"", "UTF-8 above U+10FFFF at byte 1"},
        {"\"abc", "unterminated string at byte 4"},
        {std::string(300, '[') + std::string(300, ']'), "nesting too deep at byte 257"},
    };
    for (const sample& s : samples)
        EXPECT_EQ(strict_json_error(s.text), s.error) << s.text;
}

}  // namespace
