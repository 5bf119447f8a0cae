/*
 * Checks the # and ## operators by defining small macros, expanding a use and comparing the output
 * and the recorded diagnostics. Valid operands run as a table through expect_expansions. The
 * refused pastes select a language and define cat first: C gives an error and the assembler gives
 * none, but in both the operands come out as two tokens.
 */
#include "macro_fixture.h"

#include <vector>

namespace {

class stringify_paste_test : public macro_fixture {};

TEST_F(stringify_paste_test, stringifies_and_pastes_arguments)
{
    // An operand of # is taken as written, so f(E) gives "E" although E is defined empty; xstr
    // hands its argument on to str, so INCFILE(2).h is expanded first and gives "vers2.h". In
    // hash_hash, # ## # pastes into a ## that is an ordinary token: join(x, y) spells it and
    // pastes nothing.
    const expansion_case cases[] = {
        {{"f(x) #x"}, "f(a   \"b\\\\c\" 'q')", "\"a \\\"b\\\\\\\\c\\\" 'q'\""},
        {{"f(x) #x"}, "f(  leading and trailing  )", "\"leading and trailing\""},
        {{"f(x) #x"}, "f(a\n   \n b)", "\"a b\""},
        {{"f(x) #x", "E"}, "f(E)", "\"E\""},
        {{"s(x) #x"}, "s(L\"w\" u8'c')", "\"L\\\"w\\\" u8'c'\""},
        {{"cat(a,b) a##b"}, "cat(x, y) cat(1,2) cat(, z) cat(w,)", "xy 12 z w"},
        {{"cat(a,b) a ## b", "xy 7"}, "cat(x,y)", "7"},
        {{"r(x) x ## 1"}, "r()", "1"},
        {{"three(a,b,c) a##b##c"}, "three(1,,3) three(,,)", "13"},
        {{"obj a ## b ## c"}, "obj", "abc"},
        {{"X(y) a ## ## b"}, "X(0)", "ab"},
        {{"hash_hash # ## #", "mkstr(a) # a", "in_between(a) mkstr(a)", "join(c, d) in_between(c hash_hash d)"},
         "join(x, y)",
         "\"x ## y\""},
        {{"str(s) # s", "xstr(s) str(s)", "INCFILE(n) vers ## n"}, "xstr(INCFILE(2).h)", "\"vers2.h\""},
    };
    expect_expansions(cases, LANG_VAM_C17);
}

TEST_F(stringify_paste_test, an_odd_trailing_backslash_is_dropped_with_a_warning)
{
    ASSERT_TRUE(define("f(x) #x"));
    // The argument ends in a single backslash, which would escape the closing quote; it is dropped
    // and the blank before it stays.
    EXPECT_EQ(expand("f(a \\)"), "\"a \"");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
    EXPECT_EQ(reports()[0].text, "invalid string literal, ignoring final '\\'");
}

struct paste_error_case {
    const char* use;
    const char* message;
    const char* output;
};

TEST_F(stringify_paste_test, invalid_pastes_keep_both_operands)
{
    const paste_error_case cases[] = {
        {"cat(1,+)", "pasting \"1\" and \"+\" does not give a valid preprocessing token", "1 +"},
        {"cat(/,/)", "pasting \"/\" and \"/\" does not give a valid preprocessing token", "/ /"},
        {"cat(.,a)", "pasting \".\" and \"a\" does not give a valid preprocessing token", ". a"},
        {"cat(\"s\",x)", "pasting \"\"s\"\" and \"x\" does not give a valid preprocessing token", "\"s\" x"},
    };
    for (const paste_error_case& c : cases) {
        select(LANG_VAM_C17);
        ASSERT_TRUE(define("cat(a,b) a##b"));
        EXPECT_EQ(expand(c.use), c.output) << c.use;
        ASSERT_EQ(reports().size(), 1u) << c.use;
        EXPECT_EQ(reports()[0].level, CPP_LEVEL_ERROR);
        EXPECT_EQ(reports()[0].text, c.message);
    }
}

TEST_F(stringify_paste_test, assembler_pastes_fail_silently)
{
    select(LANG_ASSEMBLER);
    ASSERT_TRUE(define("cat(a,b) a##b"));
    EXPECT_EQ(expand("cat(1,+)"), "1 +");
    EXPECT_TRUE(reports().empty());
}

}  // namespace
