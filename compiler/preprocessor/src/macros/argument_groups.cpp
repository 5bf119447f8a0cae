// Parenthesized groups of an argument being pre-expanded.

#include "macros/argument_groups.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <vector>

namespace {

// Shorter arguments are read through as fast as their groups are found.
constexpr unsigned FEWEST_TOKENS = 32;

bool reads_back_unchanged(const pp_token* token)
{
    switch (token->kind) {
    case CPP_EOF:
    case CPP_PRAGMA:
    case CPP_PRAGMA_EOL:
    case CPP_COMMENT:
        return false;
    // Away from the start of a line a hash is an ordinary token; at the start of one, argument
    // collection stops at it.
    case CPP_HASH:
        return !(token->flags & TF_BOL);
    default:
        return !(token->flags & TF_PASTE_LEFT);
    }
}

struct open_group {
    unsigned position;
    bool plain;
};

}  // namespace

// Keeps a stack of open parentheses and settles each group at its ")". For "( a ( b ) c )" inside
// a long enough argument, the inner "(" gets 2 and the outer one 6. A "(" without its ")" keeps
// the 0 from calloc.
std::uint32_t* find_plain_groups(const pp_token* const* tokens, unsigned count)
{
    if (count < FEWEST_TOKENS)
        return nullptr;
    std::uint32_t* ends = nullptr;
    std::vector<open_group> open;
    for (unsigned i = 0; i < count; ++i) {
        const pp_token* token = tokens[i];
        if (token->kind == CPP_OPEN_PAREN) {
            open.push_back({i, true});
            continue;
        }
        if (open.empty())
            continue;
        if (token->kind != CPP_CLOSE_PAREN) {
            if (!reads_back_unchanged(token))
                open.back().plain = false;
            continue;
        }
        const open_group group = open.back();
        open.pop_back();
        // An inner group that has to be read token by token forces the same on the group around
        // it.
        if (!group.plain) {
            if (!open.empty())
                open.back().plain = false;
            continue;
        }
        if (ends == nullptr)
            ends = static_cast<std::uint32_t*>(calloc_or_exit(count, sizeof(std::uint32_t)));
        ends[group.position] = i - group.position;
    }
    return ends;
}

void note_argument_groups(macro_arg* arg)
{
    if (arg->group_ends != nullptr)
        return;
    arg->group_ends = find_plain_groups(arg->first, arg->count);
    arg->owns_group_ends = arg->group_ends != nullptr;
}

// Expects first to stand just after the "(". With a distance of 6 it moves first by 5, onto the
// ")", which the caller then reads as usual to bring its depth back down. A distance of 1 is "()",
// with nothing to pass.
unsigned pass_plain_group(cpp_engine* engine, const pp_token** slot)
{
    macro_context* context = cpp_internals(engine)->context;
    if (context->group_ends == nullptr || context_macro(context) != nullptr)
        return 0;
    const std::uint32_t distance = context->group_ends[slot - context->group_base];
    if (distance < 2)
        return 0;
    const unsigned passed = distance - 1;
    context->span.ptrs.first += passed;
    // The location cursor runs parallel to the token pointers and has to move by the same amount,
    // or later tokens would get the wrong locations.
    if (context->storage_kind == CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS)
        static_cast<expansion_record*>(context->macro)->cursor += passed;
    return passed;
}
