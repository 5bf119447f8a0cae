#include "preprocessor/token_spelling.h"

#include "preprocessor/engine.h"

#include "support/char_classes.h"

#include <cstring>

int cpp_tokens_equal(const pp_token* a, const pp_token* b)
{
    if (a->kind != b->kind || a->flags != b->flags)
        return 0;
    switch (cpp_token_spelling_category(a->kind)) {
    case SPELL_OPERATOR:
        return a->kind != CPP_PASTE || a->value.paste_number == b->value.paste_number;
    case SPELL_IDENT:
        return a->value.ident.node == b->value.ident.node && a->value.ident.spelling == b->value.ident.spelling;
    case SPELL_LITERAL:
        return a->value.literal.length == b->value.literal.length &&
               std::memcmp(a->value.literal.text, b->value.literal.text, a->value.literal.length) == 0;
    case SPELL_NONE:
        break;
    }
    if (a->kind == CPP_MACRO_ARG)
        return a->value.macro_arg.number == b->value.macro_arg.number &&
               a->value.macro_arg.spelling == b->value.macro_arg.spelling;
    return 1;
}

int cpp_token_is_word(const pp_token* token, const char* text)
{
    return token->kind == CPP_NAME && std::strcmp(text, node_name(token->value.ident.node)) == 0;
}

namespace {

// A string or character literal, with or without a suffix: a name right
// after it would become (part of) its suffix.
bool is_quoted_literal_kind(pp_token_kind kind)
{
    return (kind >= CPP_CHAR && kind <= CPP_UTF8CHAR) || (kind >= CPP_STRING && kind <= CPP_UTF8STRING) ||
           (kind >= CPP_CHAR_USERDEF && kind <= CPP_UTF8STRING_USERDEF);
}

// A literal spelled from an identifier start: a prefixed string or
// character literal, which would join a name or number written before it.
bool literal_starts_with_letter(const pp_token* token)
{
    return cpp_token_spelling_category(token->kind) == SPELL_LITERAL && token->value.literal.length &&
           is_idstart(token->value.literal.text[0]);
}

// A number that would join a name written before it.
bool number_starts_with_digit(const pp_token* token)
{
    return token->kind == CPP_NUMBER && token->value.literal.length && is_digit_char(token->value.literal.text[0]);
}

}  // namespace

int cpp_tokens_would_paste(cpp_engine* engine, const pp_token* first, const pp_token* second)
{
    const pp_token_kind a = (first->flags & TF_NAMED_OP) ? CPP_NAME : first->kind;
    const pp_token_kind b = (second->flags & TF_NAMED_OP) ? CPP_NAME : second->kind;

    int c = -1;
    if (cpp_token_spelling_category(b) == SPELL_OPERATOR) {
        const char* text = (second->flags & TF_DIGRAPH) ? cpp_digraph_spelling(b) : cpp_token_kind_text(b);
        c = static_cast<unsigned char>(text[0]);
    }

    if (a <= CPP_LSHIFT && c == '=')
        return 1;

    switch (a) {
    case CPP_GREATER:
    case CPP_LESS_EQ:
        return c == '>';
    case CPP_LESS:
        return c == '<' || c == '%' || c == ':';
    case CPP_PLUS:
        return c == '+';
    case CPP_MINUS:
        return c == '-' || c == '>';
    case CPP_DIV:
        return c == '/' || c == '*';
    case CPP_MOD:
    case CPP_COLON:
        return c == ':' || c == '>';
    case CPP_AND:
        return c == '&';
    case CPP_OR:
        return c == '|';
    case CPP_HASH:
        return c == '#' || c == '%';
    case CPP_DEREF:
        return c == '*';
    case CPP_DOT:
        return c == '.' || c == '%' || b == CPP_NUMBER;
    case CPP_NAME:
    case CPP_PRAGMA:
        // Any number that begins with a digit, not only one made of
        // identifier characters: "a" then "1.0" would read "a1" ".0".
        return b == CPP_NAME || b == CPP_CHAR || b == CPP_STRING || number_starts_with_digit(second) ||
               literal_starts_with_letter(second);
    case CPP_NUMBER:
        return b == CPP_NUMBER || b == CPP_NAME || b == CPP_CHAR || c == '.' || c == '+' || c == '-' ||
               literal_starts_with_letter(second);
    case CPP_OTHER: {
        const unsigned char lead = first->value.literal.length ? first->value.literal.text[0] : 0;
        if (lead == '\\' && b == CPP_NAME)
            return 1;
        return engine->options.is_objc && lead == '@' && (b == CPP_NAME || b == CPP_STRING);
    }
    default:
        break;
    }
    if (is_quoted_literal_kind(a)) {
        if (engine->options.literal_suffixes && b == CPP_NAME)
            return 1;
        return cpp_token_spelling_category(b) == SPELL_LITERAL && second->value.literal.length &&
               is_idstart(second->value.literal.text[0]);
    }
    return 0;
}
