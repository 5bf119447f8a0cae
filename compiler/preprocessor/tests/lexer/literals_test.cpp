/*
 * Checks where character, string and header-name tokens begin and end, and which kind they get
 * from prefix, suffix and language. Tables run several languages by taking a new engine for each
 * row and comparing the summary of kinds and spellings. Macros and the header-name state are set
 * directly on the engine, without lexing any directive, so they have to be set again after
 * select().
 */
#include "lexer_fixture.h"

#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

struct lexing_case {
    cpp_language language;
    const char* source;
    const char* expected;
};

class Literals : public lexer_fixture {
protected:
    // Marks the name's node as a user macro without giving it a definition; the suffix check needs
    // no more. The node belongs to the current engine.
    void define_macro(const char* name)
    {
        node_set_type(cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name)),
                      NODE_USER_MACRO);
    }
};

TEST_F(Literals, PrefixesChooseTheKind)
{
    // A prefix counts only where the language has it: in C89 `u"s"` is the name `u` and a plain
    // string, and in C11 `u8` joins a string but not a character. Prefix letters with no quote
    // after them are ordinary names.
    const lexing_case cases[] = {
        {LANG_VAM_CXX17, "'a' L'a' u'a' U'a' u8'a'", "CHAR:'a' WCHAR:L'a' CHAR16:u'a' CHAR32:U'a' UTF8CHAR:u8'a'"},
        {LANG_VAM_CXX17, "\"s\" L\"s\" u\"s\" U\"s\" u8\"s\"",
         "STRING:\"s\" WSTRING:L\"s\" STRING16:u\"s\" STRING32:U\"s\" UTF8STRING:u8\"s\""},
        {LANG_ISO_C89, "L\"s\" u\"s\" R\"(s)\"", "WSTRING:L\"s\" NAME:u STRING:\"s\" NAME:R STRING:\"(s)\""},
        {LANG_VAM_C11, "u8'a' u8\"s\"", "NAME:u8 CHAR:'a' UTF8STRING:u8\"s\""},
        {LANG_VAM_C17, "\"a\\\"b\" '\\''", "STRING:\"a\\\"b\" CHAR:'\\''"},
        {LANG_VAM_C17, "Lx uR Ux", "NAME:Lx NAME:uR NAME:Ux"},
    };
    for (const lexing_case& c : cases) {
        select(c.language);
        EXPECT_EQ(lex_summary(c.source), c.expected) << c.source;
        EXPECT_TRUE(reports().empty()) << report_texts();
    }
}

TEST_F(Literals, UserDefinedSuffixes)
{
    const lexing_case cases[] = {
        {LANG_VAM_CXX11, "\"s\"_x 'c'_y u8\"s\"sv",
         "STRING_USERDEF:\"s\"_x CHAR_USERDEF:'c'_y UTF8STRING_USERDEF:u8\"s\"sv"},
        {LANG_VAM_CXX11, "\"s\"__x", "STRING_USERDEF:\"s\"__x"},
        {LANG_VAM_C17, "\"s\"_x", "STRING:\"s\" NAME:_x"},
    };
    for (const lexing_case& c : cases) {
        select(c.language);
        EXPECT_EQ(lex_summary(c.source), c.expected) << c.source;
    }
}

TEST_F(Literals, AMacroTouchingALiteralIsNoSuffix)
{
    select(LANG_VAM_CXX11);
    define_macro("PRIx64");
    define_macro("_M");
    // Both names are macros, but `_M`, which begins with an underscore, is still taken as a
    // suffix. PRIx64 is split off and reported, so it can be expanded.
    EXPECT_EQ(lex_summary("\"%\"PRIx64 \"s\"_M"), "STRING:\"%\" NAME:PRIx64 STRING_USERDEF:\"s\"_M");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_LITERAL_SUFFIX);
    EXPECT_EQ(reports()[0].text, "invalid suffix on literal; C++11 requires a space between literal and string macro");

    select(LANG_VAM_C17);
    engine->options.warn_cxx11_compat = 1;
    define_macro("PRIx64");
    lexer_reports().clear();
    EXPECT_EQ(lex_summary("\"%\"PRIx64"), "STRING:\"%\" NAME:PRIx64");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_CXX11_COMPAT);
    EXPECT_EQ(reports()[0].text, "C++11 requires a space between string literal and macro");
}

TEST_F(Literals, UnterminatedLiteralsAreOtherTokens)
{
    // The newline ends the open literal: the quote and the rest of its line form one stray token,
    // and `x` is lexed normally. Assembler text may hold a lone apostrophe, so there the same case
    // is silent.
    EXPECT_EQ(lex_summary("\"abc\nx"), "OTHER:\"abc NAME:x");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].text, "missing terminating \" character");

    select(LANG_ASSEMBLER);
    lexer_reports().clear();
    EXPECT_EQ(lex_summary("it's"), "NAME:it OTHER:'s");
    EXPECT_TRUE(reports().empty()) << report_texts();
}

TEST_F(Literals, NulCharactersAreKeptWithOneWarning)
{
    // The explicit length is needed because a string built from the literal alone would stop at
    // the first NUL. Two NULs give one warning.
    const std::vector<lexed_token> tokens = lex(std::string("'\0\0'", 4));
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, CPP_CHAR);
    EXPECT_EQ(tokens[0].spelling, std::string("'\0\0'", 4));
    EXPECT_EQ(report_texts(), "null character(s) preserved in literal\n");
}

TEST_F(Literals, HeaderNamesWhileTheyAreExpected)
{
    // While this is set, `<` first looks for a closing `>` on the line. `<a.h` has none, so it
    // falls back to the operator and separate tokens.
    internals()->state.angle_headers_ok = 1;
    EXPECT_EQ(lex_summary("<sys\\io.h> <a.h"), "HEADER_NAME:<sys\\io.h> <:< NAME:a .:. NAME:h");
    EXPECT_TRUE(reports().empty()) << report_texts();

    internals()->state.angle_headers_ok = 0;
    EXPECT_EQ(lex_summary("<a.h>"), "<:< NAME:a .:. NAME:h >:>");
}

}  // namespace
