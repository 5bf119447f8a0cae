#include "preprocessor/token_spelling.h"

#include "preprocessor/identifiers.h"
#include "preprocessor/pool_storage.h"

const char* cpp_token_kind_name(pp_token_kind kind, unsigned flags)
{
    if ((flags & TF_DIGRAPH) && cpp_digraph_spelling(kind))
        return cpp_digraph_spelling(kind);
    if (flags & TF_NAMED_OP) {
        if (const char* word = cpp_named_operator_word(kind))
            return word;
    }
    return cpp_token_kind_text(kind);
}

unsigned char* cpp_token_text(cpp_engine* engine, const pp_token* token)
{
    unsigned room;
    switch (cpp_token_spelling_category(token->kind)) {
    case SPELL_IDENT:
        room = token->value.ident.node->entry.length * 10 + 1;
        break;
    case SPELL_LITERAL:
        room = token->value.literal.length + 1;
        break;
    default:
        room = 7;
        break;
    }
    unsigned char* start = cpp_unaligned_alloc(engine, room);
    unsigned char* end = cpp_write_token_spelling(engine, token, start, false);
    *end = '\0';
    return start;
}
