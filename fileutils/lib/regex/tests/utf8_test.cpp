// Multibyte subjects and patterns in the C.UTF-8 locale.
#include "fileutils/pattern.h"
#include "pattern_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// The locale belongs to the whole process, so each test sets it before compiling anything and goes
// back to "C" for the tests that follow.
class Utf8Locale : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::setlocale(LC_ALL, "C.UTF-8"))
            GTEST_SKIP() << "the C.UTF-8 locale is not available";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

constexpr int ERE = REG_EXTENDED;

// Spans count bytes, not characters. Some literals below are split because a "\x" escape takes in
// every hex digit after it: "\x9e" followed directly by "b" would be read as one escape.
struct utf8_case {
    const char* pattern;
    int cflags;
    const char* subject;
    const char* expected;
};

// "é" is two bytes, "€" three, "𝄞" four.
const utf8_case utf8_cases[] = {
    {".", ERE, "\xc3\xa9", "(0,2)"},
    {"^.$", ERE, "\xe2\x82\xac", "(0,3)"},
    {"a.b", ERE,
     "a\xf0\x9d\x84\x9e"
     "b",
     "(0,6)"},
    {"(.)(.)", ERE, "\xc3\xa9x", "(0,3)(0,2)(2,3)"},
    {"\xc3\xa9+", ERE, "x\xc3\xa9\xc3\xa9y", "(1,5)"},
    {"[\xc3\xa9\xe2\x82\xac]+", ERE, "a\xe2\x82\xac\xc3\xa9z", "(1,6)"},
    {"[^a]", ERE, "a\xc3\xa9", "(1,3)"},
    {"[^\xc3\xa9]", ERE, "\xc3\xa9\xc3\xa8", "(2,4)"},
    {"[a-z]+", ERE, "\xc3\xa9t\xc3\xa9", "(2,3)"},
    // Ranges of ASCII letters hold no multibyte character.
    {"[a-z]+ing", ERE, "caf\xc3\xa9ting", "(5,9)"},
    {"[^a-z]+", ERE,
     "a\xc3\xa9\xe2\x82\xac"
     "b",
     "(1,6)"},
    {"[a-z\xc3\xa9]+", ERE, "-t\xc3\xa9t-", "(1,5)"},
    {"[\xc3\xa0-\xc3\xbf]+", ERE, "a\xc3\xa9\xc3\xa8z", "(1,5)"},
    {"[[:alpha:]]+", ERE, "1\xc3\xa9t\xc3\xa9!", "(1,6)"},
    {"\\w+", ERE, "-\xc3\xa9t\xc3\xa9-", "(1,6)"},
    {"\xc3\x89T\xc3\x89", ERE | REG_ICASE, "x\xc3\xa9t\xc3\xa9", "(1,6)"},
    {"[\xc3\xa9]", ERE | REG_ICASE, "\xc3\x89", "(0,2)"},
    {"\\<t", ERE, "\xc3\xa9t t", "(4,5)"},
    {"\xc3\xa9\\>", ERE, "\xc3\xa9t \xc3\xa9", "(4,6)"},
    {"(\xc3\xa9)\\1", ERE, "\xc3\xa9\xc3\xa9", "(0,4)(0,2)"},
    // A byte that begins no character is matched only by itself.
    {"a.c", ERE,
     "a\xff"
     "c",
     "NOMATCH"},
    {"a\xff"
     "c",
     ERE,
     "a\xff"
     "c",
     "(0,3)"},
    {"\xff", ERE, "a\xff", "(1,2)"},
    {"..", ERE, "\xc3\xa9", "NOMATCH"},
    {"x*", ERE, "\xc3\xa9", "(0,0)"},
};

}  // namespace

// For "[a-z]+ing" on "caf\xc3\xa9ting" the two bytes of "é" at 3 and 4 break the run of letters,
// so the match starts at the "t" and reads (5,9).
TEST_F(Utf8Locale, Spans)
{
    for (const utf8_case& c : utf8_cases)
        EXPECT_EQ(match_text(c.pattern, c.cflags, c.subject), c.expected)
            << "pattern \"" << c.pattern << "\" subject \"" << c.subject << "\"";
}

// Folding changes the encoded length of some characters ("ı" to "I", "ɐ"
// to "Ɐ"); spans stay offsets into the subject as written.
TEST_F(Utf8Locale, FoldingThatChangesLengthsKeepsRawOffsets)
{
    const int icase = ERE | REG_ICASE;
    // "ı" takes two bytes and "I" one: the span must end at 3, where the subject's character ends,
    // not at 2 as in folded text.
    EXPECT_EQ(match_text("I", icase, "x\xc4\xb1y"), "(1,3)");
    // Two shortened characters come first; "y" is at 2 after folding but at 4 in the subject.
    EXPECT_EQ(match_text("y", icase, "\xc4\xb1\xc4\xb1y"), "(4,5)");
    // The opposite case: "ɐ" has two bytes and "Ɐ" three, so folded offsets would run ahead of the
    // subject.
    EXPECT_EQ(match_text("(\xc9\x90)b", icase,
                         "a\xc9\x90"
                         "B"),
              "(1,4)(1,3)");
    EXPECT_EQ(match_text("\xe2\xb1\xaf", icase, "\xc9\x90"), "(0,2)");
    // One character shrinks and the next grows, so the total length is 5 either way; only the
    // start, 2 in the subject and 1 in folded text, tells the two apart.
    EXPECT_EQ(match_text(".b$", icase,
                         "\xc4\xb1\xc9\x90"
                         "b"),
              "(2,5)");
    EXPECT_EQ(match_text("\\w+", icase, " \xc9\x90\xc4\xb1 "), "(1,5)");
    // A byte that begins no character is not folded as if it were one.
    EXPECT_EQ(match_text("\xc5\xb8", icase, "\xff"), "NOMATCH");
    EXPECT_EQ(match_text("\xff", icase, "a\xff"), "(1,2)");
}

TEST_F(Utf8Locale, SearchDoesNotStartInsideACharacter)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "[^a]", REG_EXTENDED), 0);
    // With PATTERN_RANGE_GIVEN the span goes in as the range to search, bytes 1 to 3, and comes
    // back as the match.
    match_span span{1, 3};
    // Starting on the continuation byte of "é": the next character is "b".
    ASSERT_EQ(pattern_exec(&buffer,
                           "\xc3\xa9"
                           "b",
                           1, &span, PATTERN_RANGE_GIVEN),
              0);
    EXPECT_EQ(span.start, 2);
    EXPECT_EQ(span.end, 3);
    pattern_free(&buffer);
}

// After the lead byte 0xe0 UTF-8 requires a second byte of at least 0xa0. In "\xe0\x80\x80" no
// byte therefore begins a character: "." refuses each of them, while the same bytes written in the
// pattern match themselves. "\xe0\xa0\x80" is the lowest valid form.
TEST_F(Utf8Locale, DotRejectsOverlongSequences)
{
    EXPECT_EQ(match_text("^.$", ERE, "\xe0\x80\x80"), "NOMATCH");
    EXPECT_EQ(match_text("^\xe0..$", ERE, "\xe0\x80\x80"), "NOMATCH");
    EXPECT_EQ(match_text("^\xe0\x80\x80$", ERE, "\xe0\x80\x80"), "(0,3)");
    EXPECT_EQ(match_text("^.$", ERE, "\xe0\xa0\x80"), "(0,3)");
}

TEST_F(Utf8Locale, SimplePatternsUseTheFirstByteMap)
{
    pattern_buffer buffer{};
    ASSERT_EQ(pattern_compile(&buffer, "^a", REG_EXTENDED), 0);
    // The map is indexed by byte value; the cast matters where plain char is signed.
    EXPECT_TRUE(buffer.first_byte_map[static_cast<unsigned char>('a')]);
    EXPECT_FALSE(buffer.first_byte_map[static_cast<unsigned char>('b')]);
    EXPECT_FALSE(buffer.can_match_empty);
    pattern_free(&buffer);
    ASSERT_EQ(pattern_compile(&buffer, "\xc3\xa9", REG_EXTENDED), 0);
    // Only the lead byte of "é" can start a match; its continuation byte 0xa9 must stay out of the
    // map.
    EXPECT_TRUE(buffer.first_byte_map[0xc3]);
    EXPECT_FALSE(buffer.first_byte_map[0xa9]);
    pattern_free(&buffer);
}
