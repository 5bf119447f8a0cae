/*
 * Checks calls of function-like macros from collecting arguments to rescanning the result. Most
 * tests define macros, expand a text through the fixture and compare the spelled tokens, then look
 * at the reports. Where a call cannot be completed, the tokens already read must come out again in
 * order, so the output shows the call unchanged. The remaining tests watch reports for traditional
 * C and the client's callback on first use.
 */
#include "macro_fixture.h"

#include <vector>

namespace {

class function_like_test : public macro_fixture {};

TEST_F(function_like_test, expands_uses_into_their_token_spellings)
{
    // Some cases reach past one call. With "g f", the use "g(4)" takes its parenthesis from the
    // text after the expansion. In "f(2)(9)", f(2) ends in g, which takes "(9)" and becomes f(9),
    // giving "2 * 9 * g". In "g(v)" the argument is expanded to 7 before f makes a string of it.
    const expansion_case cases[] = {
        {{"f(x) x + 1"}, "f(2)", "2 + 1"},
        {{"f(x, y) y x"}, "f((a, b), c)", "c ( a , b )"},
        {{"f(x) [x]"}, "f()", "[ ]"},
        {{"h() 1"}, "h()", "1"},
        {{"f(x) x"}, "f", "f"},
        {{"f(x) x"}, "f + f(3)", "f + 3"},
        {{"f(x) x", "g f"}, "g(4)", "4"},
        {{"two(x) x x", "one 1"}, "two(one)", "1 1"},
        {{"f(x) #x", "g(x) f(x)", "v 7"}, "g(v)", "\"7\""},
        {{"id(x) x", "q id(q)"}, "q", "q"},
        {{"f(a) a*g", "g(a) f(a)"}, "f(2)(9)", "2 * 9 * g"},
    };
    expect_expansions(cases, LANG_VAM_C17);
}

// The rescanning examples of the language standard.
TEST_F(function_like_test, rescans_like_the_standard_examples)
{
    for (const char* definition : {"x 3", "f(a) f(x * (a))", "z z[0]", "g f", "h g(~", "m(a) a(w)", "w 0,1", "t(a) a",
                                   "p() int", "q(x) x", "r(x,y) x ## y", "str(x) # x"})
        ASSERT_TRUE(define(definition)) << definition;
    // Bodies are expanded when used, so f and the other macros defined before this line see 2, not
    // 3.
    ASSERT_TRUE(define("x 2"));  // redefinition: warned, then used
    EXPECT_EQ(expand("f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);"),
              "f ( 2 * ( y + 1 ) ) + f ( 2 * ( f ( 2 * ( z [ 0 ] ) ) ) ) % f ( 2 * ( 0 ) ) + t ( 1 ) ;");
    // Here h expands to "g(~" and finds the rest of its call, "5)", in the text. The comma in
    // (3,4) is protected by its parentheses, and m finds its argument on the next line.
    EXPECT_EQ(expand("g(x+(3,4)-w) | h 5) & m\n(f)^m(m);"),
              "f ( 2 * ( 2 + ( 3 , 4 ) - 0 , 1 ) ) | f ( 2 * ( ~ 5 ) ) & f ( 2 * ( 0 , 1 ) ) ^ m ( 0 , 1 ) ;");
    // An empty argument next to "##" adds nothing: r(4,) gives 4, r(,5) gives 5 and r(,) leaves no
    // token.
    EXPECT_EQ(expand("p() i[q()] = { q(1), r(2,3), r(4,), r(,5), r(,) };"), "int i [ ] = { 1 , 23 , 4 , 5 , } ;");
    EXPECT_EQ(expand("char c[2][6] = { str(hello), str() };"), "char c [ 2 ] [ 6 ] = { \"hello\" , \"\" } ;");
}

TEST_F(function_like_test, a_disabled_name_never_expands_later)
{
    ASSERT_TRUE(define("f(x) x g"));
    ASSERT_TRUE(define("g f"));
    // The inner f comes back painted and stays a name after the expansion.
    EXPECT_EQ(expand("f(1)(2)"), "1 f ( 2 )");
}

struct count_case {
    const char* definition;
    const char* use;
    const char* message;
    const char* output;
};

// The name stays unexpanded and the tokens read after it are handed out.
TEST_F(function_like_test, wrong_argument_counts_are_reported_with_the_definition)
{
    // An empty list would suit h, but a single 2 is one too many. In the last case the "..."
    // counts as a parameter, so 3 arguments are required.
    const count_case cases[] = {
        {"h() 1", "h(2)", "macro \"h\" passed 1 arguments, but takes just 0", "h ( 2 )"},
        {"f(a,b) a", "f(1)", "macro \"f\" requires 2 arguments, but only 1 given", "f ( 1 )"},
        {"f(a,b) a", "f(1,2,3)", "macro \"f\" passed 3 arguments, but takes just 2", "f ( 1 , 2 , 3 )"},
        {"f(a,b,...) a", "f(1)", "macro \"f\" requires 3 arguments, but only 1 given", "f ( 1 )"},
    };
    for (const count_case& c : cases) {
        select(LANG_VAM_C17);
        ASSERT_TRUE(define(c.definition));
        EXPECT_EQ(expand(c.use), c.output) << c.use;
        ASSERT_EQ(reports().size(), 2u) << c.use;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
        EXPECT_EQ(reports()[0].text, c.message);
        EXPECT_EQ(reports()[1].level, CPP_LEVEL_NOTE);
        // The names are one letter long, so the first character of the use is the macro's name.
        EXPECT_EQ(reports()[1].text, "macro \"" + std::string(c.use, 1) + "\" defined here");
    }
}

TEST_F(function_like_test, an_invocation_without_its_close_is_unterminated)
{
    ASSERT_TRUE(define("g(x) x"));
    // The inner parenthesis is still open at the end of the text, so neither comma nor nesting
    // completes the call, and the tokens read are returned.
    EXPECT_EQ(expand("g(1, (2"), "g ( 1 , ( 2");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
    EXPECT_EQ(reports()[0].text, "unterminated argument list invoking macro \"g\"");
}

TEST_F(function_like_test, an_unterminated_invocation_does_not_end_the_including_file)
{
    ASSERT_TRUE(define("g(x) x"));
    // Pushed first, "after" lies under the call's buffer. Collection has to stop where the inner
    // text ends; "after" is then read as an ordinary token and not as part of the argument.
    push_text("after");
    EXPECT_EQ(expand("g(1"), "g ( 1 after");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].text, "unterminated argument list invoking macro \"g\"");
}

TEST_F(function_like_test, a_name_at_the_end_of_input_stays_a_name)
{
    ASSERT_TRUE(define("f(x) x"));
    push_text("a f");
    EXPECT_EQ(reinterpret_cast<const char*>(cpp_token_text(engine, cpp_next_token(engine))), std::string("a"));
    // Looking for a "(" runs into the end of input. The name must still be delivered first, and
    // the end must then be reported as often as it is asked for.
    const pp_token* name = cpp_next_token(engine);
    ASSERT_EQ(name->kind, CPP_NAME);
    EXPECT_EQ(cpp_next_token(engine)->kind, CPP_EOF);
    EXPECT_EQ(cpp_next_token(engine)->kind, CPP_EOF);
    EXPECT_TRUE(reports().empty());
}

TEST_F(function_like_test, traditional_warning_for_a_name_without_arguments)
{
    ASSERT_TRUE(define("f(x) x"));
    engine->options.warn_traditional = 1;
    EXPECT_EQ(expand("f + 1"), "f + 1");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_TRADITIONAL);
    EXPECT_EQ(reports()[0].text, "function-like macro \"f\" must be used with arguments in traditional C");
}

TEST_F(function_like_test, the_client_hears_of_each_first_use)
{
    // The callback has no captures, so the list is static and is cleared before use.
    static std::vector<std::string> used;
    used.clear();
    internals()->callbacks.on_used_define = [](cpp_engine*, location_t, ident_node* n) {
        used.push_back(node_name(n));
    };
    ASSERT_TRUE(define("A 1"));
    ASSERT_TRUE(define("F(x) A x"));
    EXPECT_EQ(expand("F(2) F(3) A"), "1 2 1 3 1");
    // F is entered before the A in its body, which fixes the order. The later uses add nothing,
    // though A expands three times.
    EXPECT_EQ(used, (std::vector<std::string>{"F", "A"}));
    EXPECT_TRUE(node("F")->value.macro->used);
}

}  // namespace
