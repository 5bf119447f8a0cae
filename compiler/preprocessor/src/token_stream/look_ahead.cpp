#include "token_stream/token_stream.h"

#include "diagnostics/internal_error.h"
#include "token_stream/token_runs.h"

namespace {

const pp_token* context_token(const macro_context* context, unsigned index)
{
    if (context->storage_kind == CONTEXT_TOKENS || context->storage_kind == CONTEXT_TOKENS_WITH_LOCATIONS)
        return context->span.tokens.first + index;
    return context->span.ptrs.first[index];
}

// The current slot, in the next run when the current one is full.
run_slot current_slot(cpp_engine* engine)
{
    if (engine->cur_token != engine->cur_run->limit)
        return {engine->cur_run, engine->cur_token};
    token_run* next = next_token_run(engine->cur_run);
    return {next, next->base};
}

// A directive met while peeking leaves its own tokens in the runs, and a
// pragma it produces lies outside them: the token read is moved to place,
// right behind the tokens peeked before it, with the tokens still lexed
// ahead after it, so that all of them can be given back in one stretch.
pp_token* keep_peeked_tokens_together(cpp_engine* engine, pp_token* token, run_slot place)
{
    const unsigned ahead = cpp_internals(engine)->lookahead_count;
    if (token == &cpp_internals(engine)->directive_result) {
        const run_slot rest = current_slot(engine);
        if (rest.token == place.token) {
            pp_token* slot = cpp_temp_token(engine);
            *slot = *token;
            return slot;
        }
        copy_slots(following_slot(place), rest, ahead);
        *place.token = *token;
    } else {
        const run_slot at = preceding_slot({engine->cur_run, engine->cur_token});
        if (at.token == place.token)
            return token;
        copy_slots(place, at, 1 + ahead);
    }
    continue_after_slot(engine, place);
    return place.token;
}

}  // namespace

unsigned _cpp_remaining_tokens_num_in_context(const macro_context* context)
{
    switch (context->storage_kind) {
    case CONTEXT_TOKENS:
    case CONTEXT_TOKENS_WITH_LOCATIONS:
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
        const run_slot place = current_slot(engine);
        token = keep_peeked_tokens_together(engine, _cpp_lex_token(engine), place);
        ++read;
    } while (token->kind != CPP_EOF && token->kind != CPP_PRAGMA && read <= wanted);
    step_back_lexed_tokens(engine, read);
    --in->keep_tokens_depth;
    in->callbacks.on_line_change = line_change;
    return token;
}
