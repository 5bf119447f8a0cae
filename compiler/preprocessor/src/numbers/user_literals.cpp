// Token kinds of literals with a user-defined suffix, and the suffix itself.

#include "preprocessor/user_literals.h"

namespace {

// Maps literal token kinds to their user-defined-suffix counterparts and back by adding or
// subtracting a fixed distance, and finds where the suffix starts in the spelling. This relies on
// the plain and suffixed kinds being listed in the same order without gaps. A kind outside the
// expected range comes back unchanged.
constexpr int kStringOffset = CPP_STRING_USERDEF - CPP_STRING;
constexpr int kCharOffset = CPP_CHAR_USERDEF - CPP_CHAR;

bool in_range(pp_token_kind kind, pp_token_kind first, pp_token_kind last) { return kind >= first && kind <= last; }

pp_token_kind shifted(pp_token_kind kind, int offset) { return pp_token_kind(int(kind) + offset); }

}  // namespace

pp_token_kind user_literal_string_kind(pp_token_kind kind)
{
    return in_range(kind, CPP_STRING, CPP_UTF8STRING) ? shifted(kind, kStringOffset) : kind;
}

pp_token_kind user_literal_string_base_kind(pp_token_kind kind)
{
    return is_user_literal_string_kind(kind) ? shifted(kind, -kStringOffset) : kind;
}

pp_token_kind user_literal_char_kind(pp_token_kind kind)
{
    return in_range(kind, CPP_CHAR, CPP_UTF8CHAR) ? shifted(kind, kCharOffset) : kind;
}

pp_token_kind user_literal_char_base_kind(pp_token_kind kind)
{
    return is_user_literal_char_kind(kind) ? shifted(kind, -kCharOffset) : kind;
}

bool is_user_literal_string_kind(pp_token_kind kind)
{
    return in_range(kind, CPP_STRING_USERDEF, CPP_UTF8STRING_USERDEF);
}

bool is_user_literal_char_kind(pp_token_kind kind) { return in_range(kind, CPP_CHAR_USERDEF, CPP_UTF8CHAR_USERDEF); }

const unsigned char* user_literal_suffix(const pp_token* token)
{
    const unsigned char* text = token->value.literal.text;
    const unsigned char* end = text + token->value.literal.length;
    const unsigned char* p = text;
    // Skips an encoding prefix, so the first quote found tells which quote character delimits the
    // literal.
    while (p < end && *p != '"' && *p != '\'')
        ++p;
    if (p == end)
        return end;
    const unsigned char quote = *p;
    const unsigned char* last = p;
    // The last matching quote closes the literal, so quotes inside the body are passed over:
    // "a\"b"_x yields _x. Without a suffix the result equals the end of the text.
    for (; p < end; ++p) {
        if (*p == quote)
            last = p;
    }
    return last + 1;
}
