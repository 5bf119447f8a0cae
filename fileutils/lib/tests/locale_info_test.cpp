/*
 * Checks ASCII-only case folding and the locale lookups. The codeset test switches the whole
 * process to C.UTF-8 and back to C, which later tests may count on.
 */
#include "fileutils/ascii_case.h"
#include "fileutils/locale_info.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

// Reduces a result to -1, 0 or 1, for cases where only the order matters and not the exact
// difference.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(AsciiCase, ComparesIgnoringAsciiCaseOnly)
{
    const char* same = "x";
    EXPECT_EQ(ascii_casecmp(same, same), 0);
    EXPECT_EQ(ascii_casecmp("utf-8", "UTF-8"), 0);
    EXPECT_EQ(ascii_casecmp("abc", "abd"), 'c' - 'd');
    EXPECT_EQ(sign(ascii_casecmp("ab", "abc")), -1);
    EXPECT_EQ(sign(ascii_casecmp("abc", "ab")), 1);
    // Bytes outside A-Z are compared as they are, unsigned.
    EXPECT_EQ(ascii_casecmp("\xc3\x89", "\xc3\xa9"), 0x89 - 0xa9);
    EXPECT_EQ(sign(ascii_casecmp("\xff", "a")), 1);
    // These two differ by 32, as 'A' and 'a' do, so folding by a bit mask would wrongly make them
    // equal.
    EXPECT_NE(ascii_casecmp("[", "{"), 0);
}

TEST(LocaleInfo, StandAloneMonthsAndCodeset)
{
    EXPECT_STREQ(langinfo_or_empty(10200), "January");
    EXPECT_STREQ(langinfo_or_empty(10211), "December");
    EXPECT_STREQ(langinfo_or_empty(MON_3), "March");
    EXPECT_STRNE(locale_codeset(), "UTF-8");
    ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr);
    EXPECT_STREQ(locale_codeset(), "UTF-8");
    setlocale(LC_ALL, "C");
}

}  // namespace
