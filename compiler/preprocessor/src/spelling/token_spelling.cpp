#include "preprocessor/token_spelling.h"

#include "preprocessor/ident_node.h"

#include "diagnostics/cpp_diagnostics.h"

#include <cstdio>
#include <cstring>

namespace {

unsigned char* copy_text(unsigned char* buffer, const void* text, std::size_t length)
{
    std::memcpy(buffer, text, length);
    return buffer + length;
}

const char* operator_spelling(const pp_token* token)
{
    if (token->flags & TF_DIGRAPH)
        return cpp_digraph_spelling(token->kind);
    return cpp_token_kind_text(token->kind);
}

unsigned char* write_identifier(const ident_node* node, const ident_node* spelling, unsigned char* buffer,
                                bool for_string)
{
    if (for_string)
        return copy_text(buffer, spelling->entry.text, spelling->entry.length);
    return cpp_spell_identifier_ucns(buffer, node);
}

// Output goes byte by byte into the stream's buffer, with no lock taken per
// call: the engine writes from one thread.
void print_identifier(const ident_node* node, std::FILE* stream)
{
    unsigned char escape[10];
    const unsigned char* name = node->entry.text;
    const std::size_t length = node->entry.length;
    for (std::size_t i = 0; i < length;) {
        if (name[i] & 0x80u) {
            i += static_cast<std::size_t>(utf8_to_ucn(escape, name + i));
            fwrite_unlocked(escape, 1, sizeof escape, stream);
        } else {
            putc_unlocked(name[i++], stream);
        }
    }
}

}  // namespace

unsigned cpp_token_length(const pp_token* token)
{
    switch (cpp_token_spelling_category(token->kind)) {
    case SPELL_IDENT: {
        // Every byte of the name may become a 10-character escape; the
        // spelling as written (for a string) may be longer still.
        const unsigned escaped = token->value.ident.node->entry.length * 10;
        const ident_node* spelling = token->value.ident.spelling;
        const unsigned written = spelling ? spelling->entry.length : 0;
        return escaped > written ? escaped : written;
    }
    case SPELL_LITERAL:
        return token->value.literal.length;
    default:
        return 6;
    }
}

unsigned char* cpp_write_token_spelling(cpp_engine* engine, const pp_token* token, unsigned char* buffer,
                                        bool for_string)
{
    switch (cpp_token_spelling_category(token->kind)) {
    case SPELL_OPERATOR:
        if (token->flags & TF_NAMED_OP)
            return write_identifier(token->value.ident.node, token->value.ident.spelling, buffer, for_string);
        {
            const char* text = operator_spelling(token);
            return copy_text(buffer, text, std::strlen(text));
        }
    case SPELL_IDENT:
        return write_identifier(token->value.ident.node, token->value.ident.spelling, buffer, for_string);
    case SPELL_LITERAL:
        return copy_text(buffer, token->value.literal.text, token->value.literal.length);
    case SPELL_NONE:
        break;
    }
    cpp_report(engine, CPP_LEVEL_ICE, "unspellable token %s", cpp_token_kind_text(token->kind));
    return buffer;
}

void cpp_print_token(const pp_token* token, std::FILE* stream)
{
    switch (cpp_token_spelling_category(token->kind)) {
    case SPELL_OPERATOR:
        if (token->flags & TF_NAMED_OP)
            print_identifier(token->value.ident.node, stream);
        else
            fputs_unlocked(operator_spelling(token), stream);
        break;
    case SPELL_IDENT:
        print_identifier(token->value.ident.node, stream);
        break;
    case SPELL_LITERAL:
        if (token->kind == CPP_HEADER_NAME)
            putc_unlocked('"', stream);
        fwrite_unlocked(token->value.literal.text, 1, token->value.literal.length, stream);
        if (token->kind == CPP_HEADER_NAME)
            putc_unlocked('"', stream);
        break;
    case SPELL_NONE:
        break;
    }
}
