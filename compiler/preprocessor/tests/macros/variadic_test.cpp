/*
 * Covers variadic macros from definition to expansion: parameter lists, the comma before ##, and
 * __VA_OPT__. Each test selects a language before it defines anything, since the language decides
 * which remarks appear, and sets pedantic only after that, because select starts a fresh engine.
 * The recorded reports must then hold just the message expected, or none.
 */
#include "macro_fixture.h"

#include <vector>

namespace {

class variadic_test : public macro_fixture {};

// In the expansion table expected is the output text. The table of refused definitions leaves use
// empty and puts the error message in expected.
struct variadic_case {
    const char* definition;
    const char* use;
    const char* expected;
};

TEST_F(variadic_test, variadic_arguments_and_va_opt_groups)
{
    // With ## before __VA_ARGS__ the comma goes only when the variadic argument is left out: e(x)
    // loses it, e(x,) keeps it although the argument is empty. __VA_OPT__ asks whether there are
    // tokens instead, so F(1,) gives the same as F(1). In H(q, 1) the group yields a and the
    // pasted qq, and the ## after it joins only that last token to b; in H(q) the group is empty
    // and b stands alone.
    const variadic_case cases[] = {
        {"v(...) [__VA_ARGS__]", "v(1, (2, 3), 4) v()", "[ 1 , ( 2 , 3 ) , 4 ] [ ]"},
        {"v(a, rest...) a: rest", "v(1, 2, 3)", "1 : 2 , 3"},
        {"e(fmt,...) p(fmt, ## __VA_ARGS__)", "e(x)", "p ( x )"},
        {"e(fmt,...) p(fmt, ## __VA_ARGS__)", "e(x,)", "p ( x , )"},
        {"e(fmt,...) p(fmt, ## __VA_ARGS__)", "e(x, 1, 2)", "p ( x , 1 , 2 )"},
        {"F(a,...) f(a __VA_OPT__(,) __VA_ARGS__)", "F(1)", "f ( 1 )"},
        {"F(a,...) f(a __VA_OPT__(,) __VA_ARGS__)", "F(1,2)", "f ( 1 , 2 )"},
        {"F(a,...) f(a __VA_OPT__(,) __VA_ARGS__)", "F(1,)", "f ( 1 )"},
        {"S(...) #__VA_OPT__(x y)", "S(1)", "\"x y\""},
        {"S(...) #__VA_OPT__(x y)", "S()", "\"\""},
        {"S(...) #__VA_OPT__(a ## b c)", "S(1)", "\"ab c\""},
        {"G(X, ...) X ## __VA_OPT__(tail)", "G(head, 1) G(head)", "headtail head"},
        {"H(X, ...) __VA_OPT__(a X ## X) ## b", "H(q, 1) H(q)", "a qqb b"},
        {"N(...) __VA_OPT__((__VA_ARGS__))", "N(1) N()", "( 1 )"},
    };
    for (const variadic_case& c : cases) {
        select(LANG_ISO_CXX20);
        ASSERT_TRUE(define(c.definition)) << c.definition;
        EXPECT_EQ(expand(c.use), c.expected) << c.definition << " with " << c.use;
        EXPECT_EQ(report_texts(), "") << c.use;
    }
}

TEST_F(variadic_test, a_left_out_variadic_argument_is_pedantic_before_va_opt)
{
    select(LANG_ISO_C99);
    engine->options.pedantic = 1;
    ASSERT_TRUE(define("v(a,...) a"));
    // v() supplies an empty a and no variadic argument at all.
    EXPECT_EQ(expand("v()"), "");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].text, "ISO C99 requires at least one argument for the \"...\" in a variadic macro");

    select(LANG_ISO_CXX20);
    engine->options.pedantic = 1;
    ASSERT_TRUE(define("v(a,...) a"));
    EXPECT_EQ(expand("v(1)"), "1");
    EXPECT_TRUE(reports().empty());
}

TEST_F(variadic_test, variadic_parameter_lists_warn_by_language)
{
    struct warning_case {
        cpp_language language;
        const char* definition;
        const char* message;
    };
    // The remark comes from the definition alone, as no use is expanded. To C89 and C++98 the
    // anonymous form is too new, while C99 and C++11 have it and object to the named form instead.
    const warning_case cases[] = {
        {LANG_ISO_C89, "v(...) 1", "anonymous variadic macros were introduced in C99"},
        {LANG_ISO_CXX98, "v(...) 1", "anonymous variadic macros were introduced in C++11"},
        {LANG_ISO_C99, "v(a...) a", "ISO C does not permit named variadic macros"},
        {LANG_ISO_CXX11, "v(a...) a", "ISO C++ does not permit named variadic macros"},
    };
    for (const warning_case& c : cases) {
        select(c.language);
        engine->options.pedantic = 1;
        ASSERT_TRUE(define(c.definition));
        ASSERT_EQ(reports().size(), 1u) << c.definition;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
        EXPECT_EQ(reports()[0].reason, CPP_WARN_VARIADIC_MACROS);
        EXPECT_EQ(reports()[0].text, c.message);
    }
}

TEST_F(variadic_test, misplaced_va_opt_is_refused_at_definition)
{
    const variadic_case cases[] = {
        {"V(...) __VA_OPT__(x", "", "unterminated __VA_OPT__"},
        {"V(...) __VA_OPT__ x", "", "__VA_OPT__ must be followed by an open parenthesis"},
        {"V(...) a __VA_OPT__", "", "__VA_OPT__ must be followed by an open parenthesis"},
        {"V(...) __VA_OPT__(", "", "unterminated __VA_OPT__"},
        {"V(...) __VA_OPT__(__VA_OPT__())", "", "__VA_OPT__ may not appear in a __VA_OPT__"},
        {"V(...) __VA_OPT__(## x)", "", "'##' cannot appear at either end of __VA_OPT__"},
        {"V(...) __VA_OPT__(x ##)", "", "'##' cannot appear at either end of __VA_OPT__"},
    };
    for (const variadic_case& c : cases) {
        select(LANG_ISO_CXX20);
        EXPECT_FALSE(define(c.definition)) << c.definition;
        ASSERT_EQ(reports().size(), 1u) << c.definition;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
        EXPECT_EQ(reports()[0].text, c.expected);
        // A refused definition must leave no macro behind.
        EXPECT_FALSE(node_is_macro(node("V")));
    }
}

TEST_F(variadic_test, empty_arguments_warn_in_c90)
{
    select(LANG_ISO_C89);
    engine->options.pedantic = 1;
    ASSERT_TRUE(define("f(x) [x]"));
    // The empty argument is still substituted, as nothing; the report does not stop the expansion.
    EXPECT_EQ(expand("f()"), "[ ]");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_PEDWARN);
    EXPECT_EQ(reports()[0].reason, CPP_WARN_PEDANTIC);
    EXPECT_EQ(reports()[0].text, "invoking macro f argument 1: empty macro arguments are undefined in ISO C90");
}

}  // namespace
