/*
 * Pins the numeric codes of token kinds, diagnostic levels, warning reasons and one language
 * setting, so a renumbered enumerator fails here. The last test checks that the options accessor
 * reaches the options held in the engine and that a fresh normalization state starts at level 0.
 */
#include "cpp_services/cpp_services.h"

#include <gtest/gtest.h>

TEST(CppServices, TokenKindCodes)
{
    // A sample of the kinds: codes between the rows, such as 1 to 12, are not checked.
    struct {
        pp_token_kind kind;
        int code;
    } const cases[] = {
        {CPP_EQ, 0},          {CPP_LSHIFT, 13},      {CPP_EOF, 22},          {CPP_EQ_EQ, 23},
        {CPP_SPACESHIP, 27},  {CPP_HASH, 38},        {CPP_CLOSE_BRACE, 43},  {CPP_ATSIGN, 53},
        {CPP_NAME, 54},       {CPP_NUMBER, 56},      {CPP_CHAR, 57},         {CPP_WCHAR, 58},
        {CPP_CHAR16, 59},     {CPP_CHAR32, 60},      {CPP_UTF8CHAR, 61},     {CPP_OTHER, 62},
        {CPP_STRING, 63},     {CPP_WSTRING, 64},     {CPP_STRING16, 65},     {CPP_STRING32, 66},
        {CPP_UTF8STRING, 67}, {CPP_HEADER_NAME, 69}, {CPP_CHAR_USERDEF, 70}, {CPP_STRING_USERDEF, 75},
        {CPP_COMMENT, 80},    {CPP_MACRO_ARG, 81},   {CPP_PADDING, 84},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.kind), c.code);
    // Codes start at 0, so the count is one more than the last code, 84 for CPP_PADDING.
    EXPECT_EQ(CPP_TOKEN_KIND_COUNT, 85);
}

TEST(CppServices, LevelsAndReasons)
{
    EXPECT_EQ(CPP_LEVEL_WARNING, 0);
    EXPECT_EQ(CPP_LEVEL_ERROR, 3);
    EXPECT_EQ(CPP_LEVEL_ICE, 4);
    EXPECT_EQ(CPP_LEVEL_NOTE, 5);
    EXPECT_EQ(CPP_WARN_MULTICHAR, 5);
    EXPECT_EQ(CPP_WARN_TRADITIONAL, 6);
    EXPECT_EQ(CPP_WARN_UNICODE, 30);
    EXPECT_EQ(CPP_LANG_ISO_CXX17, 18);
}

TEST(CppServices, RecordsTheReadersUse)
{
    cpp_engine engine{};
    engine.options.track_expansion = 2;
    EXPECT_EQ(cpp_reader_options(&engine)->track_expansion, 2);
    cpp_identifier_node node{};
    EXPECT_EQ(static_cast<void*>(&node), static_cast<void*>(&node.entry)) << "a node begins with its pool entry";
    // The counter outlives this test and must still be 0 here for the next check to see 1.
    macro_expansion_statistics.expansions += 1;
    EXPECT_EQ(macro_expansion_statistics.expansions, 1u);
    normalization_state state{};
    EXPECT_EQ(state.level, 0);
}
