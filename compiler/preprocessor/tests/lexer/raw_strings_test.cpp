/*
 * Checks raw strings, whose text must come back as it was written although the lexer works on
 * cleaned lines with joins and trigraphs already handled. The tables cover delimiters and their
 * errors; the last two tests cover a string that never ends, in plain text and in a directive.
 * Most rows take a new C++11 engine and clear the reports first.
 */
#include "lexer_fixture.h"

namespace {

struct raw_case {
    const char* source;
    const char* expected;
    // Rows that leave this out expect no report.
    const char* reports = "";
};

class RawStrings : public lexer_fixture {
protected:
    void SetUp() override
    {
        // The base must run first: it sets up the line maps that select() passes to the engine.
        lexer_fixture::SetUp();
        select(LANG_VAM_CXX11);
    }
};

TEST_F(RawStrings, EndAtTheirDelimiter)
{
    // A parenthesis ends the string only when the whole delimiter and a quote follow, so `)b` and
    // `)x"` are content. A backslash and newline stay in the text instead of joining lines. The
    // last delimiter has 16 characters, the longest allowed.
    const raw_case cases[] = {
        {"R\"(a)b)\" x", "STRING:R\"(a)b)\" NAME:x"},
        {"u8R\"xy(a)x\")xy\"", "UTF8STRING:u8R\"xy(a)x\")xy\""},
        {"LR\"(\\)\"", "WSTRING:LR\"(\\)\""},
        {"R\"(a\nb)\" c", "STRING:R\"(a\nb)\" NAME:c"},
        {"R\"(a\\\nb)\"\n", "STRING:R\"(a\\\nb)\""},
        {"R\"(a \\  \nb)\"\n", "STRING:R\"(a \\ \nb)\"", "backslash and newline separated by space\n"},
        {"R\"(x)\"_s", "STRING_USERDEF:R\"(x)\"_s"},
        {"R\"0123456789abcdef(x)0123456789abcdef\"", "STRING:R\"0123456789abcdef(x)0123456789abcdef\""},
    };
    for (const raw_case& c : cases) {
        select(LANG_VAM_CXX11);
        lexer_reports().clear();
        EXPECT_EQ(lex_summary(c.source), c.expected) << c.source;
        EXPECT_EQ(report_texts(), c.reports) << c.source;
    }
}

TEST_F(RawStrings, KeepTrigraphsAsWritten)
{
    select(LANG_ISO_CXX11);
    engine->options.warn_trigraphs = 1;
    // The trigraph inside the string is left alone and unreported; the one report belongs to the
    // trigraph after it. The backslash in `?\?` keeps the test's own compiler from seeing a
    // trigraph.
    EXPECT_EQ(lex_summary("R\"(?\?=)\" ?\?="), "STRING:R\"(?\?=)\" #:#");
    EXPECT_EQ(report_texts(), "trigraph ?\?= converted to #\n");

    select(LANG_ISO_CXX11);
    lexer_reports().clear();
    EXPECT_EQ(lex_summary("R\"(a?\?/\nb)\" c\n"), "STRING:R\"(a?\?/\nb)\" NAME:c");
    EXPECT_TRUE(reports().empty()) << report_texts();
}

struct delimiter_case {
    const char* source;
    const char* message;
};

TEST_F(RawStrings, BadDelimitersAreErrors)
{
    // The first delimiter has 17 characters, one too many. In the last row 16 characters are
    // followed by a newline, which is reported as a bad newline and not as excess length.
    const delimiter_case cases[] = {
        {"R\"0123456789abcdefg(x)0123456789abcdefg\"", "raw string delimiter longer than 16 characters"},
        {"R\"a b(x)a b\"", "invalid character ' ' in raw string delimiter"},
        {"R\"ab\n(x)ab\"", "invalid new-line in raw string delimiter"},
        {"R\"0123456789abcdef\n(x)\"", "invalid new-line in raw string delimiter"},
    };
    for (const delimiter_case& c : cases) {
        select(LANG_VAM_CXX11);
        lexer_reports().clear();
        const std::vector<lexed_token> tokens = lex(c.source);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens[0].kind, CPP_OTHER) << c.source;
        ASSERT_FALSE(reports().empty()) << c.source;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
        EXPECT_EQ(reports()[0].text, c.message);
    }
}

TEST_F(RawStrings, UnterminatedAtTheEndOfInput)
{
    open("x R\"(abc\ndef");
    EXPECT_EQ(next()->kind, CPP_NAME);
    // The search runs over the line end to the end of input, and no token is given for the open
    // string.
    const pp_token* eof = next();
    EXPECT_EQ(eof->kind, CPP_EOF);
    EXPECT_EQ(eof->flags, TF_BOL);
    EXPECT_EQ(report_texts(), "unterminated raw string\n");
    EXPECT_EQ(next()->kind, CPP_EOF);
}

TEST_F(RawStrings, UnterminatedInADirectiveEndsAtTheLine)
{
    open("x R\"(abc");
    next();
    // A directive is one line, so the string may not read on; what was found becomes a stray
    // token.
    engine->in_directive = 1;
    const pp_token* token = next();
    engine->in_directive = 0;
    EXPECT_EQ(token->kind, CPP_OTHER);
    EXPECT_EQ(spell(token), "R\"(abc");
    EXPECT_EQ(report_texts(), "unterminated raw string\n");
}

}  // namespace
