/*
 * Tells which member of a token's value is in use, from its kind and flags.
 */
#include "preprocessor/pp_token.h"

token_value_kind cpp_token_value_kind(const pp_token* token)
{
    const pp_token_kind kind = token->kind;
    // Tested first because a named operator has an operator's kind but carries an identifier node.
    if (kind == CPP_NAME || kind == CPP_AT_NAME || (token->flags & TF_NAMED_OP))
        return TV_NODE;
    if (kind == CPP_PASTE)
        return TV_PASTE_NUMBER;
    if (kind < CPP_NAME)
        return TV_NONE;
    if (kind <= CPP_COMMENT)
        return TV_LITERAL;
    switch (kind) {
    case CPP_MACRO_ARG:
        return TV_ARG_NUMBER;
    case CPP_PADDING:
        return TV_SOURCE;
    case CPP_PRAGMA:
        return TV_PRAGMA_NUMBER;
    default:
        return TV_NONE;
    }
}
