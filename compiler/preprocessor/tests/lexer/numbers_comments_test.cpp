/*
 * Checks how far a number reaches, and what becomes of comments: dropped as white space, kept as
 * tokens, passed to a hook, reported or read as fall-through marks. The tests switch these modes
 * through the engine's options and internal state after select() and before lexing. Kept comments
 * are looked at twice, as tokens and in the engine's own comment table.
 */
#include "lexer_fixture.h"

namespace {

struct lexing_case {
    cpp_language language;
    const char* source;
    const char* expected;
};

class NumbersAndComments : public lexer_fixture {};

TEST_F(NumbersAndComments, NumbersTakeExponentSignsAndSeparators)
{
    // A sign joins a number after `e`, and after `p` only where the language has hexadecimal
    // floats, so C89 splits 0x1p-3 in three. A quote is a separator only when a digit or letter
    // follows: in `12' x` it opens an unterminated character literal. An `e` right after a
    // separator takes no sign, hence `1'e`, `+`, `5`.
    const lexing_case cases[] = {
        {LANG_VAM_C17, "1e+5 0x1p-3 .5 1.2.3 1..e", "NUMBER:1e+5 NUMBER:0x1p-3 NUMBER:.5 NUMBER:1.2.3 NUMBER:1..e"},
        {LANG_ISO_C99, "0x1p-3", "NUMBER:0x1p-3"},
        {LANG_ISO_C89, "0x1p-3", "NUMBER:0x1p -:- NUMBER:3"},
        {LANG_VAM_CXX14, "1'000'000 1'e+5", "NUMBER:1'000'000 NUMBER:1'e +:+ NUMBER:5"},
        {LANG_VAM_CXX14, "12' x", "NUMBER:12 OTHER:' x"},
        {LANG_VAM_C17, "12$x", "NUMBER:12$x"},
    };
    for (const lexing_case& c : cases) {
        select(c.language);
        EXPECT_EQ(lex_summary(c.source), c.expected) << c.source;
    }
}

TEST_F(NumbersAndComments, AdjacentSeparatorsAreReportedOnce)
{
    select(LANG_VAM_CXX14);
    // Both doubled quotes stay inside one number, and the error is given once for the number.
    EXPECT_EQ(lex_summary("1''2''3"), "NUMBER:1''2''3");
    EXPECT_EQ(report_texts(), "adjacent digit separators\n");
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
}

TEST_F(NumbersAndComments, CommentsAreWhiteSpaceOrKeptTokens)
{
    const std::vector<lexed_token> dropped = lex("a/* x */b // rest\nc");
    ASSERT_EQ(dropped.size(), 3u);
    // The dropped comment survives as the white-space flag on `b`, which keeps `a` and `b` from
    // looking adjacent.
    EXPECT_EQ(dropped[1].flags, TF_PREV_WHITE);

    select(LANG_VAM_C17);
    internals()->state.keep_comments = 1;
    EXPECT_EQ(lex_summary("a/* x */b // rest\nc"), "NAME:a COMMENT:/* x */ NAME:b COMMENT:// rest NAME:c");
    ASSERT_EQ(cpp_get_comments(engine)->count, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(cpp_get_comments(engine)->entries[1].text), "// rest");
}

TEST_F(NumbersAndComments, KeptBlockCommentsOverSeveralLinesHoldTheCleanedText)
{
    // Joined lines lose their backslash and newline, real line ends stay, and CR LF becomes a
    // single newline. In the second row `a`, `b`, `c` join into `abc`, then comes the real
    // newline, then `d` and `e` join into `de`.
    const struct {
        const char* source;
        const char* saved;
    } cases[] = {
        {"/* abc \\\n def\n*/ x", "/* abc  def\n*/"},
        {"/* a\\\nb\\\nc\nd\\\ne */ x", "/* abc\nde */"},
        {"/* abc\r\n def\r\n*/ x", "/* abc\n def\n*/"},
    };
    for (const auto& c : cases) {
        select(LANG_VAM_C17);
        internals()->state.keep_comments = 1;
        const std::vector<lexed_token> tokens = lex(c.source);
        ASSERT_EQ(tokens.size(), 2u) << c.source;
        EXPECT_EQ(tokens[0].kind, CPP_COMMENT);
        EXPECT_EQ(tokens[0].spelling, c.saved) << c.source;
        // A new engine starts with an empty comment table, so the count is 1 for every row.
        ASSERT_EQ(cpp_get_comments(engine)->count, 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(cpp_get_comments(engine)->entries[0].text), c.saved);
    }
}

TEST_F(NumbersAndComments, LineCommentInADirectiveIsSavedAsABlockComment)
{
    internals()->state.keep_comments = 1;
    open("x // a */ b");
    next();
    // The flag is raised after `x` has been lexed, so the comment alone is read as part of a
    // directive, and lowered again before anything else is lexed.
    engine->in_directive = 1;
    const pp_token* comment = next();
    engine->in_directive = 0;
    ASSERT_EQ(comment->kind, CPP_COMMENT);
    EXPECT_EQ(spell(comment), "/* a *| b*/");
}

TEST_F(NumbersAndComments, CommentDiagnostics)
{
    engine->options.warn_nested_comment = 1;
    // Three comments, one report each and in text order: a nested opener, a line comment carried
    // on by a backslash, and a block comment still open at the end.
    lex("/* a /* b */ x // c \\\n d\n/* open");
    EXPECT_EQ(report_texts(), "\"/*\" within comment\nmulti-line comment\nunterminated comment\n");
    EXPECT_EQ(reports()[0].reason, CPP_WARN_COMMENTS);
    EXPECT_EQ(reports()[2].level, CPP_LEVEL_ERROR);
}

// The hook gets no user pointer, so it collects into this variable; a bar closes each entry.
std::string comment_seen;

void remember_comment(cpp_engine*, location_t, const unsigned char* text, std::size_t length)
{
    comment_seen += std::string(reinterpret_cast<const char*>(text), length) + "|";
}

TEST_F(NumbersAndComments, TheCommentHookSeesEveryComment)
{
    comment_seen.clear();
    internals()->callbacks.on_comment = remember_comment;
    // The hook does not change the tokens: comments are still dropped from the result.
    EXPECT_EQ(lex_summary("a /* b */ c // d"), "NAME:a NAME:c");
    EXPECT_EQ(comment_seen, "/* b */|// d|");
}

struct line_comment_case {
    cpp_language language;
    bool pedantic;
    const char* source;
    const char* tokens;
    const char* reports;
};

TEST_F(NumbersAndComments, LineCommentsInC90)
{
    const line_comment_case cases[] = {
        {LANG_ISO_C89, false, "a // x\nb // y", "NAME:a NAME:b",
         "C++ style comments are not allowed in ISO C90\n(this will be reported only once per input file)\n"},
        {LANG_ISO_C94, false, "a //* x */ 1", "NAME:a /:/ NUMBER:1", ""},
        {LANG_VAM_C89, true, "a // x\nb // y", "NAME:a NAME:b",
         "C++ style comments are not allowed in ISO C90\n(this will be reported only once per input file)\n"},
        {LANG_VAM_C89, false, "a // x", "NAME:a", ""},
    };
    for (const line_comment_case& c : cases) {
        select(c.language);
        engine->options.pedantic = c.pedantic;
        lexer_reports().clear();
        EXPECT_EQ(lex_summary(c.source), c.tokens) << c.source;
        EXPECT_EQ(report_texts(), c.reports) << c.source;
    }
    select(LANG_VAM_C17);
    engine->options.warn_c90_c99 = 1;
    lexer_reports().clear();
    lex("// x");
    EXPECT_EQ(report_texts(),
              "C++ style comments are incompatible with C90\n(this will be reported only once per input file)\n");
}

struct fallthrough_case {
    unsigned level;
    const char* comment;
    bool marks;
};

TEST_F(NumbersAndComments, FallThroughCommentsMarkTheNextName)
{
    const fallthrough_case cases[] = {
        {1, "/* anything */", true},
        {2, "/* we fall-through here */", true},
        {2, "// Falls thru", true},
        {2, "/* a fallen tree */", false},
        {2, "// fall -- ", false},
        {3, "/* FALLTHRU */", true},
        {3, "// fall through", true},
        {3, "/* ... else fall through */", true},
        {3, "/* Intentionally falls through. - see above */", true},
        {3, "/* fallthrough and more */", false},
        {3, "/* -fallthrough */", false},
        {3, "/*-fallthrough*/", true},
        {3, "/*@fallthrough@*/", true},
        {3, "/*lint -fallthrough */", true},
        {3, "/* else Fall through */", false},
        {4, "/* FALLTHROUGH */", true},
        {4, "/* fall through */", false},
        {0, "/* FALLTHRU */", false},
        {5, "/* FALLTHRU */", false},
    };
    for (const fallthrough_case& c : cases) {
        select(LANG_VAM_C17);
        engine->options.fallthrough_level = static_cast<unsigned char>(c.level);
        // The name stands on the next line, so the mark has to outlive the line end.
        const std::string source = std::string(c.comment) + "\nx";
        const std::vector<lexed_token> tokens = lex(source);
        ASSERT_EQ(tokens.size(), 1u) << source;
        EXPECT_EQ((tokens[0].flags & TF_PREV_FALLTHROUGH) != 0, c.marks) << c.level << " " << c.comment;
    }
}

TEST_F(NumbersAndComments, OnlyANameTakesTheFallThroughMark)
{
    engine->options.fallthrough_level = 1;
    // The semicolon takes no mark and also uses it up, so `x` after it has none.
    const std::vector<lexed_token> tokens = lex("/* */ ; x");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].flags & TF_PREV_FALLTHROUGH, 0);
    EXPECT_EQ(tokens[1].flags & TF_PREV_FALLTHROUGH, 0);
}

}  // namespace
