#include "macro_fixture.h"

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
    ASSERT_TRUE(define("b a"));
    EXPECT_EQ(expand("x"), "x + 1");
    EXPECT_EQ(expand("a b"), "a b");
}

}  // namespace
