#include "preprocessor/token_spelling.h"

namespace {

struct token_kind_entry {
    const char* text;
    spelling_category category;
};

constexpr spelling_category OP = SPELL_OPERATOR;
constexpr spelling_category ID = SPELL_IDENT;
constexpr spelling_category LIT = SPELL_LITERAL;
constexpr spelling_category NONE = SPELL_NONE;

constexpr token_kind_entry token_kinds[CPP_TOKEN_KIND_COUNT] = {
    {"=", OP},
    {"!", OP},
    {">", OP},
    {"<", OP},
    {"+", OP},
    {"-", OP},
    {"*", OP},
    {"/", OP},
    {"%", OP},
    {"&", OP},
    {"|", OP},
    {"^", OP},
    {">>", OP},
    {"<<", OP},
    {"~", OP},
    {"&&", OP},
    {"||", OP},
    {"?", OP},
    {":", OP},
    {",", OP},
    {"(", OP},
    {")", OP},
    {"EOF", NONE},
    {"==", OP},
    {"!=", OP},
    {">=", OP},
    {"<=", OP},
    {"<=>", OP},
    {"+=", OP},
    {"-=", OP},
    {"*=", OP},
    {"/=", OP},
    {"%=", OP},
    {"&=", OP},
    {"|=", OP},
    {"^=", OP},
    {">>=", OP},
    {"<<=", OP},
    {"#", OP},
    {"##", OP},
    {"[", OP},
    {"]", OP},
    {"{", OP},
    {"}", OP},
    {";", OP},
    {"...", OP},
    {"++", OP},
    {"--", OP},
    {"->", OP},
    {".", OP},
    {"::", OP},
    {"->*", OP},
    {".*", OP},
    {"@", OP},
    {"NAME", ID},
    {"AT_NAME", ID},
    {"NUMBER", LIT},
    {"CHAR", LIT},
    {"WCHAR", LIT},
    {"CHAR16", LIT},
    {"CHAR32", LIT},
    {"UTF8CHAR", LIT},
    {"OTHER", LIT},
    {"STRING", LIT},
    {"WSTRING", LIT},
    {"STRING16", LIT},
    {"STRING32", LIT},
    {"UTF8STRING", LIT},
    {"OBJC_STRING", LIT},
    {"HEADER_NAME", LIT},
    {"CHAR_USERDEF", LIT},
    {"WCHAR_USERDEF", LIT},
    {"CHAR16_USERDEF", LIT},
    {"CHAR32_USERDEF", LIT},
    {"UTF8CHAR_USERDEF", LIT},
    {"STRING_USERDEF", LIT},
    {"WSTRING_USERDEF", LIT},
    {"STRING16_USERDEF", LIT},
    {"STRING32_USERDEF", LIT},
    {"UTF8STRING_USERDEF", LIT},
    {"COMMENT", LIT},
    {"MACRO_ARG", NONE},
    {"PRAGMA", NONE},
    {"PRAGMA_EOL", NONE},
    {"PADDING", NONE},
};

// Digraph spellings of CPP_HASH through CPP_CLOSE_BRACE.
constexpr const char* digraph_spellings[] = {"%:", "%:%:", "<:", ":>", "<%", "%>"};

}  // namespace

spelling_category cpp_token_spelling_category(pp_token_kind kind)
{
    return kind < CPP_TOKEN_KIND_COUNT ? token_kinds[kind].category : SPELL_NONE;
}

const char* cpp_digraph_spelling(pp_token_kind kind)
{
    if (kind < CPP_HASH || kind > CPP_CLOSE_BRACE)
        return nullptr;
    return digraph_spellings[kind - CPP_HASH];
}

const char* cpp_token_kind_text(pp_token_kind kind)
{
    return kind < CPP_TOKEN_KIND_COUNT ? token_kinds[kind].text : "";
}
