/*
 * Expands object-like macros, built-ins and definitions made by the client in the fixture's
 * engine, and compares the spelled-out tokens with the text expected. Where the reports are
 * checked too, none may have been recorded.
 */
#include "macro_fixture.h"

#include "preprocessor/directives.h"

namespace {

class object_like_test : public macro_fixture {};

TEST_F(object_like_test, expands_bodies_and_rescans_them)
{
    ASSERT_TRUE(define("ONE 1"));
    ASSERT_TRUE(define("TWO ONE + ONE"));
    ASSERT_TRUE(define("EMPTY"));
    EXPECT_EQ(expand("TWO * EMPTY x"), "1 + 1 * x");
    EXPECT_TRUE(reports().empty());
}

TEST_F(object_like_test, a_macro_naming_itself_stops_after_one_round)
{
    ASSERT_TRUE(define("x x + 1"));
    ASSERT_TRUE(define("a b"));
    // a becomes b, which becomes a again and stops there; b likewise ends as b, so the text "a b"
    // comes back unchanged.
    ASSERT_TRUE(define("b a"));
    EXPECT_EQ(expand("x"), "x + 1");
    EXPECT_EQ(expand("a b"), "a b");
}

}  // namespace

namespace {

class builtin_use_test : public macro_fixture {};

TEST_F(builtin_use_test, built_ins_expand_inside_macros)
{
    cpp_define_builtins(engine, 1);
    ASSERT_TRUE(define("L __LINE__"));
    ASSERT_TRUE(define("F(x) x __COUNTER__"));
    const unsigned line = linemap_line_of(linemap_last_ordinary_map(&maps), maps.highest_line);
    EXPECT_EQ(expand("__COUNTER__ F(a) L"), "0 a 1 " + std::to_string(line));
    EXPECT_TRUE(reports().empty());
}

}  // namespace

namespace {

class client_definition_test : public macro_fixture {};

TEST_F(client_definition_test, client_definitions_go_through_the_define_directive)
{
    cpp_define_macro(engine, "F(x)=x+1");
    cpp_define_macro(engine, "ON");
    cpp_undefine_macro(engine, "GONE");
    // A definition without = gets the value 1, so F(ON) is 1 + 1.
    EXPECT_EQ(expand("F(ON) GONE"), "1 + 1 GONE");
    EXPECT_EQ(report_texts(), "");
}

}  // namespace
