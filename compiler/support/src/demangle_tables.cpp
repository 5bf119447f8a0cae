// Vocabulary of the demangler: operators, built-in types and the standard
// abbreviations.

#include "support/demangle.h"

#include <cstring>

namespace {

// Usable in constant expressions, which std::strlen is not required to be, so the tables can hold
// lengths computed at compile time. The text must not be null, as its first character is read
// unconditionally.
constexpr int text_length(const char* text)
{
    int length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

// Taking the length from the text keeps the two in step. Trailing spaces count: "sizeof " has
// length 7, and print_expr_operator emits all of it.
constexpr operator_info op(const char* code, const char* text, int operands)
{
    return {code, text, text_length(text), operands};
}

constexpr builtin_type_info builtin(const char* name, const char* java_name, literal_style style)
{
    return {name, text_length(name), java_name, text_length(java_name), style};
}

// Fills the place of a letter that has no built-in type, which keeps the later rows at their
// index. The null name is what find_builtin_type tests.
constexpr builtin_type_info no_builtin() { return {nullptr, 0, nullptr, 0, LITERAL_DEFAULT}; }

// last_name may be null, as it is for plain std, and then gets length 0 instead of being measured.
// The other two texts are required.
constexpr std_abbreviation_info abbreviation(char code, const char* short_text, const char* full_text,
                                             const char* last_name)
{
    return {code,
            short_text,
            text_length(short_text),
            full_text,
            text_length(full_text),
            last_name,
            last_name ? text_length(last_name) : 0};
}

}  // namespace

// Sorted by code, byte by byte.
const operator_info demangle_operators[DEMANGLE_OPERATOR_COUNT] = {
    op("aN", "&=", 2),
    op("aS", "=", 2),
    op("aa", "&&", 2),
    op("ad", "&", 1),
    op("an", "&", 2),
    op("at", "alignof ", 1),
    op("aw", "co_await ", 1),
    op("az", "alignof ", 1),
    op("cc", "const_cast", 2),
    op("cl", "()", 2),
    op("cm", ",", 2),
    op("co", "~", 1),
    op("dV", "/=", 2),
    op("dX", "[...]=", 3),
    op("da", "delete[] ", 1),
    op("dc", "dynamic_cast", 2),
    op("de", "*", 1),
    op("di", "=", 2),
    op("dl", "delete ", 1),
    op("ds", ".*", 2),
    op("dt", ".", 2),
    op("dv", "/", 2),
    op("dx", "]=", 2),
    op("eO", "^=", 2),
    op("eo", "^", 2),
    op("eq", "==", 2),
    op("fL", "...", 3),
    op("fR", "...", 3),
    op("fl", "...", 2),
    op("fr", "...", 2),
    op("ge", ">=", 2),
    op("gs", "::", 1),
    op("gt", ">", 2),
    op("ix", "[]", 2),
    op("lS", "<<=", 2),
    op("le", "<=", 2),
    op("li", "operator\"\" ", 1),
    op("ls", "<<", 2),
    op("lt", "<", 2),
    op("mI", "-=", 2),
    op("mL", "*=", 2),
    op("mi", "-", 2),
    op("ml", "*", 2),
    op("mm", "--", 1),
    op("na", "new[]", 3),
    op("ne", "!=", 2),
    op("ng", "-", 1),
    op("nt", "!", 1),
    op("nw", "new", 3),
    op("oR", "|=", 2),
    op("oo", "||", 2),
    op("or", "|", 2),
    op("pL", "+=", 2),
    op("pl", "+", 2),
    op("pm", "->*", 2),
    op("pp", "++", 1),
    op("ps", "+", 1),
    op("pt", "->", 2),
    op("qu", "?", 3),
    op("rM", "%=", 2),
    op("rS", ">>=", 2),
    op("rc", "reinterpret_cast", 2),
    op("rm", "%", 2),
    op("rs", ">>", 2),
    op("sP", "sizeof...", 1),
    op("sZ", "sizeof...", 1),
    op("sc", "static_cast", 2),
    op("ss", "<=>", 2),
    op("st", "sizeof ", 1),
    op("sz", "sizeof ", 1),
    op("tr", "throw", 0),
    op("tw", "throw ", 1),
};

// The first 26 rows are indexed by letter minus 'a': 'i' is row 8, int. Inserting or dropping a
// row there would shift the letters after it, and the rows past 'z' are out of find_builtin_type's
// reach. The style decides how print_literal writes a value: "5ul" for unsigned long, but a cast
// such as "(short)5" under LITERAL_DEFAULT.
const builtin_type_info demangle_builtin_types[DEMANGLE_BUILTIN_TYPE_COUNT] = {
    builtin("signed char", "signed char", LITERAL_DEFAULT),
    builtin("bool", "boolean", LITERAL_BOOL),
    builtin("char", "byte", LITERAL_DEFAULT),
    builtin("double", "double", LITERAL_FLOAT),
    builtin("long double", "long double", LITERAL_FLOAT),
    builtin("float", "float", LITERAL_FLOAT),
    builtin("__float128", "__float128", LITERAL_FLOAT),
    builtin("unsigned char", "unsigned char", LITERAL_DEFAULT),
    builtin("int", "int", LITERAL_INT),
    builtin("unsigned int", "unsigned", LITERAL_UNSIGNED),
    no_builtin(),
    builtin("long", "long", LITERAL_LONG),
    builtin("unsigned long", "unsigned long", LITERAL_UNSIGNED_LONG),
    builtin("__int128", "__int128", LITERAL_DEFAULT),
    builtin("unsigned __int128", "unsigned __int128", LITERAL_DEFAULT),
    no_builtin(),
    no_builtin(),
    no_builtin(),
    builtin("short", "short", LITERAL_DEFAULT),
    builtin("unsigned short", "unsigned short", LITERAL_DEFAULT),
    no_builtin(),
    builtin("void", "void", LITERAL_VOID),
    builtin("wchar_t", "char", LITERAL_DEFAULT),
    builtin("long long", "long", LITERAL_LONG_LONG),
    builtin("unsigned long long", "unsigned long long", LITERAL_UNSIGNED_LONG_LONG),
    builtin("...", "...", LITERAL_DEFAULT),
    builtin("decimal32", "decimal32", LITERAL_DEFAULT),
    builtin("decimal64", "decimal64", LITERAL_DEFAULT),
    builtin("decimal128", "decimal128", LITERAL_DEFAULT),
    builtin("half", "half", LITERAL_FLOAT),
    builtin("char8_t", "char8_t", LITERAL_DEFAULT),
    builtin("char16_t", "char16_t", LITERAL_DEFAULT),
    builtin("char32_t", "char32_t", LITERAL_DEFAULT),
    builtin("decltype(nullptr)", "decltype(nullptr)", LITERAL_DEFAULT),
    builtin("_Float", "_Float", LITERAL_FLOAT),
    builtin("std::bfloat16_t", "std::bfloat16_t", LITERAL_FLOAT),
};

// The full text spells out what a short name such as std::string stands for. last_name is the
// class's own name without scope or arguments: for 's' it is basic_string, because std::string is
// a typedef of that template. The closing "> >" matches the spacing of print_template.
const std_abbreviation_info demangle_std_abbreviations[DEMANGLE_STD_ABBREVIATION_COUNT] = {
    abbreviation('t', "std", "std", nullptr),
    abbreviation('a', "std::allocator", "std::allocator", "allocator"),
    abbreviation('b', "std::basic_string", "std::basic_string", "basic_string"),
    abbreviation('s', "std::string", "std::basic_string<char, std::char_traits<char>, std::allocator<char> >",
                 "basic_string"),
    abbreviation('i', "std::istream", "std::basic_istream<char, std::char_traits<char> >", "basic_istream"),
    abbreviation('o', "std::ostream", "std::basic_ostream<char, std::char_traits<char> >", "basic_ostream"),
    abbreviation('d', "std::iostream", "std::basic_iostream<char, std::char_traits<char> >", "basic_iostream"),
};

// These codes are absent from demangle_operators, so find_operator returns null for them.
// print_unary puts parentheses around their operand, giving "noexcept (x)".
const operator_info* find_keyword_operator(char first, char second)
{
    // Static storage is needed because a pointer to a row is returned and must outlive the call.
    static constexpr operator_info keyword_operators[] = {
        op("nx", "noexcept ", 1),
        op("te", "typeid ", 1),
        op("ti", "typeid ", 1),
    };
    for (const operator_info& row : keyword_operators)
        if (row.code[0] == first && row.code[1] == second)
            return &row;
    return nullptr;
}

// Binary search over the half-open range from low to high. memcmp compares bytes as unsigned
// values, so capitals come before small letters ("aS" before "aa"). A row placed out of that order
// in demangle_operators could be missed.
const operator_info* find_operator(char first, char second)
{
    int low = 0;
    int high = DEMANGLE_OPERATOR_COUNT;
    const unsigned char key[2] = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const operator_info* row = &demangle_operators[middle];
        const int order = std::memcmp(key, row->code, 2);
        if (order == 0)
            return row;
        // Either branch leaves out the middle row, so the range shrinks on each pass and an
        // unknown code ends with an empty range.
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

const builtin_type_info* find_builtin_type(char letter)
{
    // The difference from 'a' becomes an index, so other characters are turned away first. A
    // letter such as 'k' passes but meets a row with a null name, and so gives null as well.
    if (letter < 'a' || letter > 'z')
        return nullptr;
    const builtin_type_info* row = &demangle_builtin_types[letter - 'a'];
    return row->name ? row : nullptr;
}

// The rows are not sorted by code, hence the plain scan. Case matters, and a letter without a row
// gives null.
const std_abbreviation_info* find_std_abbreviation(char letter)
{
    for (const std_abbreviation_info& row : demangle_std_abbreviations) {
        if (row.code == letter)
            return &row;
    }
    return nullptr;
}
