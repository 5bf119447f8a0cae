/*
 * Checks the escaping of names for make rules: blanks and # get a backslash, $ is doubled, and
 * backslashes are doubled only in front of a blank.
 */
#include "deps/deps_internal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MakeQuoting, SpecialCharacters)
{
    const struct {
        const char* name;
        const char* tail;
        const char* quoted;
    } cases[] = {
        {"my file#1$", nullptr, "my\\ file\\#1$$"},
        {"a\\ b", nullptr, "a\\\\\\ b"},
        {"a\\\\ b", nullptr, "a\\\\\\\\\\ b"},
        {"a\\b\\", nullptr, "a\\b\\"},
        {"tab\there", nullptr, "tab\\\there"},
        {"%*?[~\n", nullptr, "%*?[~\n"},
        {"M", ".c++m", "M.c++m"},
        {"a b", " c$", "a\\ b\\ c$$"},
        {"a\\", " b", "a\\\\ b"},
        {"", nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(quote_for_make(c.name, c.tail), c.quoted) << c.name;
}

TEST(MakeQuoting, LongRunsOfBackslashesGrowTheBuffer)
{
    // Each of the 1000 backslashes before the space is doubled and one more escapes the space,
    // which makes 2001.
    const std::string name = std::string(1000, '\\') + " x";
    EXPECT_EQ(std::string(quote_for_make(name.c_str(), nullptr)), std::string(2001, '\\') + " x");
}

}  // namespace
