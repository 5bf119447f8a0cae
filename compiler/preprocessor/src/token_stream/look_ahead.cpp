#include "token_stream/token_stream.h"

#include "diagnostics/internal_error.h"
#include "token_stream/token_runs.h"

namespace {

const pp_token* context_token(const macro_context* context, unsigned index)
{
    if (context->storage_kind == CONTEXT_TOKENS)
        return context->span.tokens.first + index;
    return context->span.ptrs.first[index];
}

}  // namespace

unsigned _cpp_remaining_tokens_num_in_context(const macro_context* context)
{
    switch (context->storage_kind) {
    case CONTEXT_TOKENS:
        return static_cast<unsigned>(context->span.tokens.last - context->span.tokens.first);
    case CONTEXT_TOKEN_POINTERS:
    case CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS:
        return static_cast<unsigned>(context->span.ptrs.last - context->span.ptrs.first);
    default:
        internal_check_failed(__FILE__, __LINE__, __func__);
    }
}

const pp_token* cpp_look_ahead(cpp_engine* engine, int index)
{
    cpp_engine_internals* in = cpp_internals(engine);
    auto wanted = static_cast<unsigned>(index < 0 ? 0 : index);
    for (const macro_context* context = in->context; context != &in->base_context; context = context->prev) {
        const unsigned left = _cpp_remaining_tokens_num_in_context(context);
        if (wanted < left)
            return context_token(context, wanted);
        wanted -= left;
    }

    // Tokens peeked at report no line change until they are really read.
    ++in->keep_tokens_depth;
    auto* const line_change = in->callbacks.on_line_change;
    in->callbacks.on_line_change = nullptr;
    pp_token* token = nullptr;
    unsigned read = 0;
    do {
        token = _cpp_lex_token(engine);
        ++read;
        if (token->kind == CPP_EOF)
            break;
        if (token->kind == CPP_PRAGMA) {
            if (token == &in->directive_result) {
                if (engine->cur_token == engine->cur_run->limit)
                    set_current_token_run(engine, next_token_run(engine->cur_run));
                *engine->cur_token++ = *token;
            }
            break;
        }
    } while (read <= wanted);
    step_back_lexed_tokens(engine, read);
    --in->keep_tokens_depth;
    in->callbacks.on_line_change = line_change;
    return token;
}
