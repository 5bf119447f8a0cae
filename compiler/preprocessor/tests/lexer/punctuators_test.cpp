/*
 * Checks operator lexing by language, the flags that tokens carry, and what happens at line ends,
 * at the end of input and on blanks. Simple cases compare summaries; the others pull tokens one by
 * one with next(), so that engine state can be changed between two tokens of the same line. Such
 * state changes act on the token lexed next, which makes their place among the calls part of the
 * test.
 */
#include "lexer_fixture.h"

namespace {

struct lexing_case {
    cpp_language language;
    const char* source;
    const char* expected;
};

class Punctuators : public lexer_fixture {};

TEST_F(Punctuators, LexTheLongestOperatorOfTheLanguage)
{
    // The longest match wins from the left, so `a+++++b` is `++`, `++`, `+`. In "[:<:" the kind is
    // `[` and the spelling the digraph `<:`. C++11 reads `<::a` as `<` and `::`, but C++98 takes
    // the digraph first; in `<:::` the third colon lets C++11 take it as well.
    const lexing_case cases[] = {
        {LANG_VAM_C17, "a+++++b", "NAME:a ++:++ ++:++ +:+ NAME:b"},
        {LANG_VAM_C17, "<<= >>= <= >= == != && || ->", "<<=:<<= >>=:>>= <=:<= >=:>= ==:== !=:!= &&:&& ||:|| ->:->"},
        {LANG_VAM_C17, "... .. .* ->*", "...:... .:. .:. .:. *:* ->:-> *:*"},
        {LANG_VAM_CXX11, ".* ->* ::", ".*:.* ->*:->* :::::"},
        {LANG_VAM_C17, "<=>", "<=:<= >:>"},
        {LANG_VAM_CXX20, "<=>", "<=>:<=>"},
        {LANG_VAM_C17, "# ## %:%: %: <: :> <% %>", "#:# ##:## ##:%:%: #:%: [:<: ]::> {:<% }:%>"},
        {LANG_ISO_C89, "<: %>", "<:< ::: %:% >:>"},
        {LANG_VAM_CXX11, "<::a", "<:< ::::: NAME:a"},
        {LANG_VAM_CXX11, "<:::", "[:<: :::::"},
        {LANG_VAM_CXX98, "<::a", "[:<: ::: NAME:a"},
        {LANG_VAM_C17, "@ ? ~ , ( ) ; ^= %= *= /=", "@:@ ?:? ~:~ ,:, (:( ):) ;:; ^=:^= %=:%= *=:*= /=:/="},
    };
    for (const lexing_case& c : cases) {
        select(c.language);
        EXPECT_EQ(lex_summary(c.source), c.expected) << c.source;
    }
}

TEST_F(Punctuators, MarkDigraphsColonsAndLineStarts)
{
    select(LANG_ISO_C11);
    const std::vector<lexed_token> tokens = lex("a::b <%\n  x");
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[0].flags, TF_BOL);
    EXPECT_EQ(tokens[1].kind, CPP_COLON);
    // Strict C11 has no `::` token; the first of two touching colons carries this flag instead.
    EXPECT_EQ(tokens[1].flags, TF_COLON_SCOPE);
    EXPECT_EQ(tokens[2].kind, CPP_COLON);
    EXPECT_EQ(tokens[4].flags, TF_DIGRAPH | TF_PREV_WHITE);
    EXPECT_EQ(tokens[5].flags, TF_BOL | TF_PREV_WHITE);
}

TEST_F(Punctuators, EndOfInputKeepsGivingEofOnALineOfItsOwn)
{
    open("x");
    EXPECT_EQ(next()->kind, CPP_NAME);
    for (int i = 0; i < 3; ++i) {
        // Asking again after the end is allowed and gives the same token, and the buffer is not
        // popped by it.
        const pp_token* eof = next();
        EXPECT_EQ(eof->kind, CPP_EOF);
        EXPECT_EQ(eof->flags, TF_BOL);
    }
    EXPECT_NE(internals()->buffer, nullptr);
}

TEST_F(Punctuators, ALongLineFillsSeveralTokenRuns)
{
    std::string source;
    // Enough tokens on one line to need more than the first run. The next line starts over in the
    // base run, which is why lex() copies what it keeps.
    for (int i = 0; i < 300; ++i)
        source += "a ";
    const std::vector<lexed_token> tokens = lex(source + "\nb");
    ASSERT_EQ(tokens.size(), 301u);
    EXPECT_EQ(tokens[299].spelling, "a");
    EXPECT_EQ(tokens[300].flags, TF_BOL);
    EXPECT_EQ(engine->cur_run, &internals()->base_run);
}

TEST_F(Punctuators, ADeferredPragmaEndsAtItsNewline)
{
    open("omp parallel\nx");
    EXPECT_EQ(next()->kind, CPP_NAME);
    engine_state& state = internals()->state;
    state.deferred_pragma_mode = 1;
    state.no_expansion = 1;
    EXPECT_EQ(next()->kind, CPP_NAME);
    const pp_token* end = next();
    EXPECT_EQ(end->kind, CPP_PRAGMA_EOL);
    EXPECT_EQ(end->flags & TF_PREV_WHITE, 0);
    EXPECT_EQ(state.deferred_pragma_mode, 0);
    EXPECT_EQ(state.no_expansion, 0);
    EXPECT_EQ(next()->kind, CPP_NAME);
}

TEST_F(Punctuators, LocationsCoverTheSpellingAcrossJoinedLines)
{
    open("ab  cd\\\nef\ngh");
    const auto place = [&](location_t location) {
        // Start and finish are looked up separately, because a token may begin and end on
        // different lines.
        const location_pair range = linemap_location_range(&maps, location);
        const line_map* start_map = linemap_find_map(&maps, range.start);
        const line_map* finish_map = linemap_find_map(&maps, range.finish);
        const expanded_location start = linemap_expand_location(&maps, start_map, range.start);
        const expanded_location finish = linemap_expand_location(&maps, finish_map, range.finish);
        return std::to_string(start.line) + ":" + std::to_string(start.column) + "-" + std::to_string(finish.line) +
               ":" + std::to_string(finish.column);
    };
    EXPECT_EQ(place(next()->location), "1:1-1:2");
    EXPECT_EQ(place(next()->location), "1:5-2:2");
    EXPECT_EQ(place(next()->location), "3:1-3:2");
}

TEST_F(Punctuators, BlanksAndNulCharacters)
{
    engine->options.pedantic = 1;
    // The length 8 counts both NULs, which would otherwise end the string. They give one report,
    // and the form feed between `b` and `c` gives none outside a directive, even when pedantic.
    const std::vector<lexed_token> tokens = lex(std::string("a \0\0 b\fc", 8));
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].flags, TF_PREV_WHITE);
    EXPECT_EQ(report_texts(), "null character(s) ignored\n");
}

TEST_F(Punctuators, FormFeedInADirectiveIsPedantic)
{
    engine->options.pedantic = 1;
    open("a\fb");
    next();
    // Raised after `a`, so that the form feed falls inside the directive.
    engine->in_directive = 1;
    next();
    engine->in_directive = 0;
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].text, "form feed in preprocessing directive");
}

}  // namespace
