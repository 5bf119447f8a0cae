/*
 * Tests the expansion of built-in macros through a real engine reading real files. Most tests open
 * a main file, read each built-in name unexpanded, expand it explicitly and compare the spelling
 * of the token that comes out. Others call _cpp_builtin_macro_text directly after setting engine
 * state by hand. Hooks that influence a result are installed before the main file is opened, and
 * the recorded reports show which diagnostics were given.
 */
#include "builtin_fixture.h"

#include "preprocessor/builtin_kind.h"
#include "preprocessor/include_file.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"

namespace {

std::time_t march_fifth_2024(cpp_engine*) { return 1709644029; }
// The two answers differ so that a test can see which value of standard was passed.
int attribute_answer(cpp_engine*, bool standard) { return standard ? 202311 : 201904; }
int builtin_answer(cpp_engine*) { return 1; }

class BuiltinExpansion : public builtin_fixture {
protected:
    // Opens a main file of that text, after the builtins are marked.
    void open_main(const std::string& text, const std::string& name = "main.c")
    {
        cpp_after_options(engine);
        cpp_define_builtins(engine, 1);
        write_file(name, text);
        ASSERT_NE(cpp_open_main_file(engine, path(name).c_str(), false), nullptr);
    }

    // Padding tokens are skipped; *location belongs to the token returned.
    const pp_token* next_real_token(location_t* location)
    {
        const pp_token* token;
        do
            token = cpp_next_token_with_location(engine, location);
        while (token->kind == CPP_PADDING);
        return token;
    }

    // Reads the next built-in name as it stands and expands it at its own
    // location; the spelling of the token it expands to.
    std::string expand_next()
    {
        location_t location;
        // While this counter is raised the lexer hands over the name itself instead of its
        // expansion. It must be lowered again before the expansion, so that the tokens that follow
        // are read normally.
        ++internals()->state.no_expansion;
        const pp_token* name = next_real_token(&location);
        --internals()->state.no_expansion;
        EXPECT_EQ(name->kind, CPP_NAME);
        if (name->kind != CPP_NAME)
            return "";
        // A result of 1 means that the expansion was queued as input, so the next real token is
        // the expanded text.
        EXPECT_EQ(expand_builtin_macro(engine, name->value.ident.node, location, location), 1);
        return reinterpret_cast<const char*>(cpp_token_text(engine, next_real_token(&location)));
    }

    std::vector<std::string> expand_all(unsigned count)
    {
        std::vector<std::string> spellings;
        while (count-- > 0)
            spellings.push_back(expand_next());
        return spellings;
    }

    using spellings = std::vector<std::string>;
};

TEST_F(BuiltinExpansion, LineIsTheLineOfTheName)
{
    open_main("__LINE__\n\n__LINE__ __LINE__\n");
    EXPECT_EQ(expand_all(3), (spellings{"1", "3", "3"}));
}

TEST_F(BuiltinExpansion, FileNamesAreQuotedStrings)
{
    open_main("__FILE__ __FILE_NAME__ __BASE_FILE__\n", "odd\"name\\.c");
    // The file name contains a quote and a backslash, and each gains a backslash in the string.
    // __FILE_NAME__ drops the directory; the other two keep it.
    const std::string quoted = "\"" + root + "/odd\\\"name\\\\.c\"";
    EXPECT_EQ(expand_all(3), (spellings{quoted, "\"odd\\\"name\\\\.c\"", quoted}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(BuiltinExpansion, TheClientMayRemapFileNames)
{
    internals()->callbacks.remap_file_name = [](const char*) { return "remapped.c"; };
    open_main("__FILE__ __BASE_FILE__\n");
    EXPECT_EQ(expand_all(2), (spellings{"\"remapped.c\"", "\"remapped.c\""}));
}

TEST_F(BuiltinExpansion, CounterCountsAndIncludeLevelIsZeroInTheMainFile)
{
    open_main("__COUNTER__ __COUNTER__ __COUNTER__ __INCLUDE_LEVEL__\n");
    EXPECT_EQ(expand_all(4), (spellings{"0", "1", "2", "0"}));
}

TEST_F(BuiltinExpansion, DateAndTimeOfAFixedSourceTime)
{
    internals()->callbacks.source_date_epoch = march_fifth_2024;
    open_main("__DATE__ __TIME__\n");
    // A day below 10 is padded with a space, not a zero, hence the two spaces before the 5.
    EXPECT_EQ(expand_all(2), (spellings{"\"Mar  5 2024\"", "\"13:07:09\""}));
}

TEST_F(BuiltinExpansion, FeatureTestsAskTheClient)
{
    internals()->callbacks.has_attribute = attribute_answer;
    internals()->callbacks.has_builtin = builtin_answer;
    open_main("__has_attribute __has_cpp_attribute __has_c_attribute __has_builtin\n");
    // Only __has_c_attribute asks with standard set, and so gets 202311.
    EXPECT_EQ(expand_all(4), (spellings{"201904", "201904", "202311", "1"}));
}

TEST_F(BuiltinExpansion, HasIncludeOutsideADirectiveIsAnErrorButAnswers)
{
    std::filesystem::create_directories(path("include"));
    write_file("include/present.h", "");
    search_dir bracket{};
    const std::string directory = path("include");
    // bracket points into directory, so the string is a local of the whole test and outlives both
    // expansions.
    bracket.name = directory.c_str();
    bracket.length = static_cast<std::uint32_t>(directory.size());
    cpp_set_search_chains(engine, &bracket, &bracket, false);
    open_main("__has_include(<present.h>) __has_include_next(\"absent.h\")\n");
    // The operand is still looked up after the error: the header that exists gives 1 and the
    // absent one 0.
    EXPECT_EQ(expand_all(2), (spellings{"1", "0"}));
    EXPECT_EQ(reports(),
              (std::vector<recorded_report>{
                  {CPP_LEVEL_ERROR, CPP_WARN_NONE, "\"__has_include\" used outside of preprocessing directive"},
                  {CPP_LEVEL_ERROR, CPP_WARN_NONE, "\"__has_include_next\" used outside of preprocessing directive"},
              }));
}

TEST_F(BuiltinExpansion, HasIncludeOperandErrors)
{
    open_main("__has_include x __has_include(x) __has_include(\"a.h\" y\n");
    // Each expansion also consumes its faulty operand, or the next read would find x or a
    // parenthesis instead of the next name. The reports fall into groups of three, two and two: no
    // parenthesis and no header name, no header name, and no closing parenthesis.
    EXPECT_EQ(expand_all(3), (spellings{"0", "0", "0"}));
    const char* outside = "\"__has_include\" used outside of preprocessing directive";
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, outside},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "missing '(' before \"__has_include\" operand"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "operator \"__has_include\" requires a header-name"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, outside},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "operator \"__has_include\" requires a header-name"},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, outside},
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "missing ')' after \"__has_include\" operand"},
                         }));
}

TEST_F(BuiltinExpansion, TimestampOfTextPushedByTheClientIsOne)
{
    open_main("__TIMESTAMP__\n");
    // The pushed text lies on top of main.c and is read first, so the name expanded comes from a
    // buffer without a file. The timestamp of main.c would not be a fixed value to compare with.
    push_text("__TIMESTAMP__\n");
    internals()->buffer->flags |= SB_RETURN_AT_EOF;
    EXPECT_EQ(expand_all(1), (spellings{"1"}));
}

TEST_F(BuiltinExpansion, TraditionalLineIsTheLineBeingRead)
{
    open_main("a\nb\nc\n");
    location_t location;
    next_real_token(&location);
    next_real_token(&location);
    engine->options.traditional = 1;
    EXPECT_EQ(text_of(_cpp_builtin_macro_text(engine, node("__LINE__"), 0)), "2");
}

TEST_F(BuiltinExpansion, CounterInADirectiveOfDirectivesOnlyInputIsAnError)
{
    open_main("x\n");
    // Both flags are set after the file is opened, so that they affect just the call below. The
    // counter still yields its first value, 0, along with the error.
    engine->options.directives_only = 1;
    engine->in_directive = 1;
    EXPECT_EQ(text_of(_cpp_builtin_macro_text(engine, node("__COUNTER__"), 0)), "0");
    EXPECT_EQ(reports(),
              (std::vector<recorded_report>{
                  {CPP_LEVEL_ERROR, CPP_WARN_NONE, "__COUNTER__ expanded inside directive with -fdirectives-only"}}));
}

TEST_F(BuiltinExpansion, StdcIsZeroInASystemHeaderWhenItIsABuiltin)
{
    open_main("x\n");
    ident_node* stdc = node("__STDC__");
    // Makes the node a built-in whatever it was before; the type and the kind have to be set
    // together.
    node_set_type(stdc, NODE_BUILTIN_MACRO);
    stdc->value.builtin = BUILTIN_STDC;
    EXPECT_EQ(text_of(_cpp_builtin_macro_text(engine, stdc, 0)), "1");
    // Nothing but the buffer's system header mark changes between the two calls.
    internals()->buffer->sysp = 1;
    EXPECT_EQ(text_of(_cpp_builtin_macro_text(engine, stdc, 0)), "0");
}

TEST_F(BuiltinExpansion, AnUnknownKindIsAnInternalError)
{
    open_main("x\n");
    ident_node* odd = node("__odd__");
    node_set_type(odd, NODE_BUILTIN_MACRO);
    // A kind that no built-in uses. The expansion reports it and still yields a usable number.
    odd->value.builtin = 99;
    EXPECT_EQ(text_of(_cpp_builtin_macro_text(engine, odd, 0)), "1");
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_INTERNAL, CPP_WARN_NONE, "invalid built-in macro \"__odd__\""}}));
}

TEST_F(BuiltinExpansion, PragmaOperatorGoesToThePragmaCodeOutsideDirectives)
{
    open_main("_Pragma(1)\n");
    ident_node* pragma = node("_Pragma");
    // Inside a directive, or while the operator is ignored, the call returns 0 without looking at
    // the operand, so no report appears.
    engine->in_directive = 1;
    EXPECT_EQ(expand_builtin_macro(engine, pragma, 0, 0), 0);
    engine->in_directive = 0;
    internals()->state.ignore_pragma_operator = 1;
    EXPECT_EQ(expand_builtin_macro(engine, pragma, 0, 0), 0);
    internals()->state.ignore_pragma_operator = 0;
    EXPECT_TRUE(reports().empty());

    location_t location;
    // Reads the name without acting on it, which leaves the parenthesis as the next token for the
    // call below. The operand 1 is not a string, hence the error; the result is 0 here too, so the
    // report is what tells the cases apart.
    ++internals()->state.no_expansion;
    EXPECT_EQ(next_real_token(&location)->value.ident.node, pragma);
    --internals()->state.no_expansion;
    EXPECT_EQ(expand_builtin_macro(engine, pragma, location, location), 0);
    EXPECT_EQ(reports(), (std::vector<recorded_report>{
                             {CPP_LEVEL_ERROR, CPP_WARN_NONE, "_Pragma takes a parenthesized string literal"}}));
}

}  // namespace
