/*
 * Checks how names become tokens and nodes, and which diagnostics the lexer gives on the way. A
 * test sets options or engine state, lexes a short text through the fixture and compares the
 * tokens and the recorded reports. select() replaces the engine, so options, state flags and nodes
 * set up before it are gone afterwards. The reports live outside the engine and stay until they
 * are cleared.
 */
#include "lexer_fixture.h"

#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

class Identifiers : public lexer_fixture {
protected:
    ident_node* node(const char* name)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
    }
};

TEST_F(Identifiers, DollarsAreNameCharactersWithOnePedanticWarning)
{
    // Two names hold a dollar, yet one report is expected: the warning is not repeated for `b$`.
    EXPECT_EQ(lex_summary("$a b$ c"), "NAME:$a NAME:b$ NAME:c");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].text, "'$' in identifier or number");

    select(LANG_VAM_C17);
    // Options go between select() and the first lex of the new engine, because open() runs
    // cpp_after_options once per engine. Without dollar names, `a$` splits into a name and a stray
    // character.
    engine->options.dollars_in_names = 0;
    EXPECT_EQ(lex_summary("a$"), "NAME:a OTHER:$");
}

TEST_F(Identifiers, ExtendedCharactersSpelledInUtf8OrAsEscapes)
{
    open("caf\xC3\xA9 caf\\u00e9 caf\\U000000E9");
    const pp_token* utf8 = next();
    ASSERT_EQ(utf8->kind, CPP_NAME);
    EXPECT_EQ(std::string(node_name(utf8->value.ident.node)), "caf\xC3\xA9");
    // A name written in UTF-8 is its own spelling. The escaped forms share the node, so they
    // compare equal as identifiers, but their spelling node keeps the escape as it was typed.
    EXPECT_EQ(utf8->value.ident.spelling, utf8->value.ident.node);
    const pp_token* escaped = next();
    ASSERT_EQ(escaped->kind, CPP_NAME);
    EXPECT_EQ(escaped->value.ident.node, utf8->value.ident.node);
    EXPECT_EQ(std::string(node_name(escaped->value.ident.spelling)), "caf\\u00e9");
    EXPECT_EQ(next()->value.ident.node, utf8->value.ident.node);
    EXPECT_EQ(next()->kind, CPP_EOF);
    EXPECT_TRUE(reports().empty()) << report_texts();
}

TEST_F(Identifiers, NamedOperatorsInCxx)
{
    select(LANG_VAM_CXX17);
    const std::vector<lexed_token> tokens = lex("a and b not_eq c");
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[1].kind, CPP_AND_AND);
    // `and` and `&&` have the same kind; this flag is what lets the spelling come out as the word.
    EXPECT_EQ(tokens[1].flags & TF_NAMED_OP, TF_NAMED_OP);
    EXPECT_EQ(tokens[1].spelling, "and");
    EXPECT_EQ(tokens[3].kind, CPP_NOT_EQ);
    EXPECT_STREQ(cpp_token_kind_name(tokens[3].kind, tokens[3].flags), "not_eq");

    select(LANG_VAM_C17);
    engine->options.warn_named_operators = 1;
    EXPECT_EQ(lex_summary("xor"), "NAME:xor");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_NAMED_OPERATORS);
    EXPECT_EQ(reports()[0].text, "identifier \"xor\" is a special operator name in C++");
}

TEST_F(Identifiers, PoisonedNamesAreErrorsUnlessAllowedOrSkipped)
{
    open("bad bad bad");
    // Tokens are lexed on demand, so flags set after open() still reach the first `bad`. Of the
    // three, the first reports, the second passes through poisoned_ok and the third through
    // skipping.
    node_add_flags(node("bad"), NF_POISONED | NF_DIAGNOSE);
    next();
    internals()->state.poisoned_ok = 1;
    next();
    internals()->state.poisoned_ok = 0;
    engine->skipping = true;
    next();
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "attempt to use poisoned \"bad\"");

    lexer_reports().clear();
    engine->skipping = false;
    // Interning a text without lexing it gives the same node and the same poison error.
    EXPECT_EQ(intern_identifier_text(engine, reinterpret_cast<const unsigned char*>("bad")), node("bad"));
    EXPECT_EQ(report_texts(), "attempt to use poisoned \"bad\"\n");
}

struct variadic_case {
    cpp_language language;
    bool pedantic;
    const char* source;
    const char* message;
};

TEST_F(Identifiers, VariadicNamesOutsideTheirMacros)
{
    const variadic_case cases[] = {
        {LANG_VAM_C17, false, "__VA_ARGS__", "__VA_ARGS__ can only appear in the expansion of a C99 variadic macro"},
        {LANG_VAM_CXX11, false, "__VA_ARGS__",
         "__VA_ARGS__ can only appear in the expansion of a C++11 variadic macro"},
        {LANG_ISO_C17, true, "__VA_OPT__", "__VA_OPT__ is not available until C2X"},
        {LANG_ISO_CXX17, true, "__VA_OPT__", "__VA_OPT__ is not available until C++20"},
        {LANG_VAM_CXX20, true, "__VA_OPT__", "__VA_OPT__ can only appear in the expansion of a C++20 variadic macro"},
    };
    for (const variadic_case& c : cases) {
        select(c.language);
        engine->options.pedantic = c.pedantic;
        // Clearing for each row lets the test ask for exactly one report per row.
        lexer_reports().clear();
        lex(c.source);
        ASSERT_EQ(reports().size(), 1u) << c.source;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
        EXPECT_EQ(reports()[0].text, c.message);
    }
    select(LANG_VAM_CXX20);
    lexer_reports().clear();
    // Set by hand, this stands in for being inside a variadic macro, where both names pass
    // silently.
    internals()->state.variadic_names_ok = 1;
    lex("__VA_ARGS__ __VA_OPT__");
    EXPECT_TRUE(reports().empty()) << report_texts();
}

TEST_F(Identifiers, DecomposedAccentIsNotInNfc)
{
    select(LANG_VAM_C2X);
    // The bytes CC 81 are U+0301: (0x0C << 6) + 0x01 = 0x301. The report shows the mark as an
    // escape, since it would otherwise merge with the `e`.
    lex("e\xCC\x81");
    ASSERT_EQ(reports().size(), 1u) << report_texts();
    EXPECT_EQ(reports()[0].reason, CPP_WARN_NORMALIZE);
    EXPECT_EQ(reports()[0].text, "`e\\U00000301' is not in NFC");
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);  // identifier characters by XID

    select(LANG_VAM_C99);
    lexer_reports().clear();
    lex("e\\u0301");
    ASSERT_EQ(reports().size(), 1u) << report_texts();
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
}

}  // namespace
