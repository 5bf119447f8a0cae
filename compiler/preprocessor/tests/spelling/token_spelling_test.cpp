/*
 * Checks how tokens are turned back into text, whether by name, by spelling, by printing to a
 * stream or as a whole line, and the judgements that rest on spelling: the length bound, equality,
 * and whether two neighbours need a space. Most tests open a source text in the engine of the
 * lexer fixture, draw tokens with next() and compare the result with a literal. Tokens that come
 * from no source, such as padding, are built by hand. Switches set in the engine's state stay on
 * until a test clears them, so their order against next() matters.
 */
#include "../lexer/lexer_fixture.h"

#include <cstdio>
#include <cstring>

namespace {

class TokenSpelling : public lexer_fixture {
protected:
    // The text of the tokens written back, a space where white space was.
    std::string respell(const std::string& source)
    {
        std::string out;
        open(source);
        for (pp_token* token = next(); token->kind != CPP_EOF; token = next()) {
            // The first token may itself carry TF_BOL, so the test for empty output keeps a space
            // from leading the result. Any gap becomes one space, however wide it was.
            if (!out.empty() && (token->flags & (TF_PREV_WHITE | TF_BOL)))
                out += ' ';
            out += reinterpret_cast<const char*>(cpp_token_text(engine, token));
        }
        return out;
    }

    std::string printed(const pp_token& token)
    {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&text, &size);
        cpp_print_token(&token, stream);
        // A memory stream settles text and size only when it is flushed or closed, so the close
        // has to come before the string is built. The buffer then belongs to the caller, hence the
        // free.
        std::fclose(stream);
        std::string out(text, size);
        std::free(text);
        return out;
    }
};

// The flag picks among the spellings of one kind, so the same kind can give a digraph or a word.
// Kinds without a fixed spelling give their enumerator without the CPP_ prefix.
TEST(TokenKindNames, DigraphsNamedOperatorsAndKindTexts)
{
    EXPECT_STREQ(cpp_token_kind_name(CPP_HASH, TF_DIGRAPH), "%:");
    EXPECT_STREQ(cpp_token_kind_name(CPP_PASTE, TF_DIGRAPH), "%:%:");
    EXPECT_STREQ(cpp_token_kind_name(CPP_CLOSE_BRACE, TF_DIGRAPH), "%>");
    EXPECT_STREQ(cpp_token_kind_name(CPP_AND_AND, TF_NAMED_OP), "and");
    EXPECT_STREQ(cpp_token_kind_name(CPP_XOR_EQ, TF_NAMED_OP), "xor_eq");
    EXPECT_STREQ(cpp_token_kind_name(CPP_SPACESHIP, 0), "<=>");
    EXPECT_STREQ(cpp_token_kind_name(CPP_EOF, 0), "EOF");
    EXPECT_STREQ(cpp_token_kind_name(CPP_UTF8STRING_USERDEF, 0), "UTF8STRING_USERDEF");
    EXPECT_STREQ(cpp_token_kind_name(CPP_PADDING, 0), "PADDING");
    EXPECT_EQ(cpp_token_spelling_category(CPP_ATSIGN), SPELL_OPERATOR);
    EXPECT_EQ(cpp_token_spelling_category(CPP_AT_NAME), SPELL_IDENT);
    EXPECT_EQ(cpp_token_spelling_category(CPP_COMMENT), SPELL_LITERAL);
    EXPECT_EQ(cpp_token_spelling_category(CPP_MACRO_ARG), SPELL_NONE);
}

TEST_F(TokenSpelling, TokensSpellBackTheirSource)
{
    select(LANG_VAM_CXX17);
    // Gaps here are single spaces because respell() writes one for each gap. Characters that
    // touch, as in ?: or <=>, come back right whether they were read as one token or several,
    // since nothing is put between tokens that had no white space.
    const char* sources[] = {
        "int x = a->b ... <: :> <% %> %: %:%: 1.5e+3 'c' u8\"s\" R\"d(x)d\" \"lit\"_s",
        "a and b or_eq c <=> d",
        "x ?: y :: z ->* .* >>= <<=",
    };
    for (const char* source : sources)
        EXPECT_EQ(respell(source), source);
}

TEST_F(TokenSpelling, ExtendedCharactersAsEscapesUnlessForAString)
{
    open("caf\xC3\xA9");
    const pp_token* name = next();
    EXPECT_EQ(spell(name), "caf\\U000000e9");
    unsigned char room[64];
    unsigned char* end = cpp_write_token_spelling(engine, name, room, true);
    EXPECT_EQ(std::string(room, end), "caf\xC3\xA9");
    // The name has five bytes in UTF-8, c, a, f, C3 and A9, and the bound allows ten for each, the
    // length of an escape such as \U000000e9.
    EXPECT_EQ(cpp_token_length(name), 50u);

    const unsigned char four_bytes[] = {0xF0, 0x9F, 0x98, 0x80, 0};
    // The result counts the input bytes taken, not the ten characters written. Here 1F, 18 and 00,
    // the low six bits of the last three bytes, join to 1f600.
    EXPECT_EQ(utf8_to_ucn(room, four_bytes), 4);
    EXPECT_EQ(std::string(room, room + 10), "\\U0001f600");
    // The old six-byte form is taken as well: its lead byte gives the top bit and five bytes give
    // six bits each, which fills 31 bits.
    const unsigned char six_bytes[] = {0xFD, 0x9C, 0x9D, 0x9D, 0x9D, 0x9D, 0};
    EXPECT_EQ(utf8_to_ucn(room, six_bytes), 6);
    EXPECT_EQ(std::string(room, room + 10), "\\U5c75d75d");
}

TEST_F(TokenSpelling, PrintingQuotesHeaderNames)
{
    internals()->state.angle_headers_ok = 1;
    open("<a.h> and x");
    const pp_token header = *next();
    // The switch goes off before the next token is drawn, so that it covers the header name alone.
    internals()->state.angle_headers_ok = 0;
    // The token's text already includes its angle brackets, and printing puts quotes round the
    // whole of it.
    EXPECT_EQ(printed(header), "\"<a.h>\"");
    EXPECT_EQ(printed(*next()), "and");
    pp_token eof{};
    eof.kind = CPP_EOF;
    EXPECT_EQ(printed(eof), "");
}

// An escape as written may be longer than ten bytes for each byte it stands
// for; the length bound covers the spelling for a string too.
TEST_F(TokenSpelling, LengthBoundCoversLongEscapesAsWritten)
{
    select(LANG_VAM_CXX23);
    // The first name is three bytes in UTF-8, so ten for each would give 30, but its written form
    // has 36 characters.
    open("a\\N{LATIN SMALL LETTER E WITH ACUTE} b\\u{0000000000000000000000000000000000000000e9}");
    for (int i = 0; i < 2; ++i) {
        const pp_token* token = next();
        ASSERT_EQ(token->kind, CPP_NAME);
        const unsigned length = cpp_token_length(token);
        // The 64 spare bytes let a spelling that breaks the bound fail the comparison below
        // instead of writing outside the vector.
        std::vector<unsigned char> room(length + 64);
        const unsigned char* end = cpp_write_token_spelling(engine, token, room.data(), true);
        EXPECT_LE(static_cast<unsigned>(end - room.data()), length);
        // Both names start with one plain letter, so a backslash at index 1 shows that the escape
        // was kept as written and not turned into UTF-8.
        EXPECT_EQ(room[1], '\\');
    }
    EXPECT_TRUE(reports().empty()) << report_texts();
}

TEST_F(TokenSpelling, LineTextGrowsPastItsFirstRoom)
{
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += "x;";
    open(line + " \xC3\xA9 and");
    char* text = cpp_line_to_text(engine, "error");
    EXPECT_EQ(std::string(text), "#error " + line + " \\U000000e9 and");
    std::free(text);
}

TEST_F(TokenSpelling, UnspellableTokensAreInternalErrors)
{
    pp_token padding{};
    padding.kind = CPP_PADDING;
    unsigned char room[8] = {};
    // Getting room itself back means that nothing was written, while the failure goes out as a
    // report.
    EXPECT_EQ(cpp_write_token_spelling(engine, &padding, room, false), room);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_INTERNAL);
    EXPECT_EQ(reports()[0].text, "unspellable token PADDING");
}

TEST_F(TokenSpelling, EqualityAndWords)
{
    open("x x 'a' 'a' ## ## y");
    pp_token tokens[7];
    for (pp_token& token : tokens)
        token = *next();
    // Flags take part in the comparison, and the second of each pair follows a space while the
    // first x starts the line. The two ## tokens both follow a space and need no such levelling.
    tokens[1].flags = tokens[0].flags;
    tokens[3].flags = tokens[2].flags;
    EXPECT_EQ(cpp_tokens_equal(&tokens[0], &tokens[1]), 1);
    EXPECT_EQ(cpp_tokens_equal(&tokens[2], &tokens[3]), 1);
    EXPECT_EQ(cpp_tokens_equal(&tokens[4], &tokens[5]), 1);
    // Two ## tokens are equal only while their paste numbers agree too.
    tokens[5].value.paste_number = 3;
    EXPECT_EQ(cpp_tokens_equal(&tokens[4], &tokens[5]), 0);
    EXPECT_EQ(cpp_tokens_equal(&tokens[0], &tokens[6]), 0);
    EXPECT_EQ(cpp_tokens_equal(&tokens[0], &tokens[2]), 0);
    tokens[1].flags |= TF_PREV_WHITE;
    EXPECT_EQ(cpp_tokens_equal(&tokens[0], &tokens[1]), 0);

    EXPECT_EQ(cpp_token_is_word(&tokens[0], "x"), 1);
    EXPECT_EQ(cpp_token_is_word(&tokens[0], "xx"), 0);
    // The character constant 'a' holds the letter but is not a name, so it is no word.
    EXPECT_EQ(cpp_token_is_word(&tokens[2], "a"), 0);
}

struct paste_case {
    const char* first;
    const char* second;
    bool space;
};

TEST_F(TokenSpelling, TokensThatWouldPasteNeedASpace)
{
    select(LANG_VAM_CXX11);
    const paste_case cases[] = {
        {"+", "+=", true},  {"+", "-", false},      {".", "5", true},     {"%", ">", true},      {"a", "1x", true},
        {"a", "1.0", true}, {"a", "b", true},       {"a", "'c'", true},   {")", "(", false},     {">", "=", true},
        {"-", ">", true},   {"<", "%", true},       {"<", ":", true},     {"/", "*", true},      {"#", "%:", true},
        {"->", "*", true},  {"1", ".", true},       {"1", "+", true},     {"\"s\"", "x", true},  {"\"s\"", "+", false},
        {"&", "&", true},   {"|", "|", true},       {"and", "b", true},   {"<=", ">", true},     {"::", ":", false},
        {"a", ".5", false}, {"a", "L\"s\"", true},  {"a", "u8'c'", true}, {"1", "U\"s\"", true}, {"1", "\"s\"", false},
        {"'c'", "x", true}, {"\"s\"_y", "x", true}, {"'c'", "+", false},
    };
    for (const paste_case& c : cases) {
        open(std::string(c.first) + " " + c.second);
        const pp_token first = *next();
        const pp_token second = *next();
        // The answer leans towards a space: 1 before + needs one although 1+ is not a single
        // token, and <= before > needs one even in C++11, which has no <=>.
        EXPECT_EQ(cpp_tokens_would_paste(engine, &first, &second) != 0, c.space) << c.first << " " << c.second;
    }

    // C has no user-defined literal suffixes, so a name after a string needs no space here, while
    // the same pair in C++11 above does.
    select(LANG_VAM_C17);
    open("\\ a \"s\" x");
    const pp_token backslash = *next();
    const pp_token name = *next();
    const pp_token string = *next();
    const pp_token after = *next();
    EXPECT_NE(cpp_tokens_would_paste(engine, &backslash, &name), 0);
    EXPECT_EQ(cpp_tokens_would_paste(engine, &string, &after), 0);
}

}  // namespace
