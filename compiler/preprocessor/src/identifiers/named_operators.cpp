/*
 * Maps the C++ operator words to token kinds through one table, used both ways: to mark identifier
 * nodes and to get a word back from a kind.
 */
#include "identifiers/special_names.h"

#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

struct named_operator {
    const char* word;
    pp_token_kind kind;
};

constexpr named_operator named_operators[] = {
    {"and", CPP_AND_AND}, {"and_eq", CPP_AND_EQ}, {"bitand", CPP_AND},    {"bitor", CPP_OR},
    {"compl", CPP_COMPL}, {"not", CPP_NOT},       {"not_eq", CPP_NOT_EQ}, {"or", CPP_OR_OR},
    {"or_eq", CPP_OR_EQ}, {"xor", CPP_XOR},       {"xor_eq", CPP_XOR_EQ},
};

}  // namespace

void cpp_mark_named_operators(cpp_engine* engine, unsigned flags)
{
    for (const named_operator& op : named_operators) {
        ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>(op.word), std::strlen(op.word));
        node_add_flags(node, flags);
        node_set_operator(node, op.kind);
    }
}

const char* cpp_named_operator_word(pp_token_kind kind)
{
    // Each kind occurs once in the table, so the answer is unique; kinds without a word give null.
    for (const named_operator& op : named_operators)
        if (op.kind == kind)
            return op.word;
    return nullptr;
}
