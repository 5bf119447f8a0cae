/*
 * Checks the mapping between plain string and character token kinds and their user-defined-literal
 * forms, and then the extraction of the suffix from a literal's spelling. These helpers are called
 * without an engine, on bare kinds or on a token filled in by hand.
 */
#include "preprocessor/user_literals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(UserLiteralKinds, MapBothWays)
{
    // The four arrays are matched by index, so a new kind must go at the same position in its
    // pair, and the loop bound of 5 must follow.
    const pp_token_kind strings[] = {CPP_STRING, CPP_WSTRING, CPP_STRING16, CPP_STRING32, CPP_UTF8STRING};
    const pp_token_kind user_strings[] = {CPP_STRING_USERDEF, CPP_WSTRING_USERDEF, CPP_STRING16_USERDEF,
                                          CPP_STRING32_USERDEF, CPP_UTF8STRING_USERDEF};
    const pp_token_kind chars[] = {CPP_CHAR, CPP_WCHAR, CPP_CHAR16, CPP_CHAR32, CPP_UTF8CHAR};
    const pp_token_kind user_chars[] = {CPP_CHAR_USERDEF, CPP_WCHAR_USERDEF, CPP_CHAR16_USERDEF, CPP_CHAR32_USERDEF,
                                        CPP_UTF8CHAR_USERDEF};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(user_literal_string_kind(strings[i]), user_strings[i]);
        EXPECT_EQ(user_literal_string_base_kind(user_strings[i]), strings[i]);
        EXPECT_EQ(user_literal_char_kind(chars[i]), user_chars[i]);
        EXPECT_EQ(user_literal_char_base_kind(user_chars[i]), chars[i]);
        EXPECT_TRUE(is_user_literal_string_kind(user_strings[i]));
        EXPECT_FALSE(is_user_literal_string_kind(strings[i]));
        EXPECT_TRUE(is_user_literal_char_kind(user_chars[i]));
        // String and character forms are separate families, so a user-defined string must not pass
        // as a user-defined character.
        EXPECT_FALSE(is_user_literal_char_kind(user_strings[i]));
    }
    // A kind with no counterpart comes back unchanged, so callers can map any of these without
    // testing first.
    for (pp_token_kind other : {CPP_NUMBER, CPP_OBJC_STRING, CPP_HEADER_NAME, CPP_NAME}) {
        EXPECT_EQ(user_literal_string_kind(other), other);
        EXPECT_EQ(user_literal_string_base_kind(other), other);
        EXPECT_EQ(user_literal_char_kind(other), other);
        EXPECT_EQ(user_literal_char_base_kind(other), other);
    }
    EXPECT_EQ(user_literal_char_kind(CPP_STRING), CPP_STRING);
}

TEST(UserLiteralSuffix, FollowsTheLastOpeningQuote)
{
    // Quotes inside the literal must not end the search early. In "it's"sv, stopping at the
    // apostrophe would give s"sv instead of sv. A spelling without a quote yields an empty suffix.
    const struct {
        const char* spelling;
        const char* suffix;
    } cases[] = {
        {"\"abc\"_s", "_s"}, {"u8\"a\\\"b\"_x", "_x"}, {"R\"d(\"q\")d\"_raw", "_raw"},
        {"L'x'_c", "_c"},    {"'\"'_q", "_q"},         {"\"it's\"sv", "sv"},
        {"no_quote", ""},
    };
    for (const auto& c : cases) {
        pp_token token{};
        // Character spellings such as L'x'_c run under this string kind too, so the expected
        // suffix follows from the spelling.
        token.kind = CPP_STRING_USERDEF;
        token.value.literal.text = reinterpret_cast<const unsigned char*>(c.spelling);
        token.value.literal.length = std::uint32_t(std::strlen(c.spelling));
        EXPECT_STREQ(reinterpret_cast<const char*>(user_literal_suffix(&token)), c.suffix) << c.spelling;
    }
}

}  // namespace
