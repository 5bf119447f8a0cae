// Entering a macro's expansion: looking for a function-like macro's
// arguments, marking the use and pushing the replacement.

#include "macros/arg_substitution.h"
#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"

#include "builtins/builtins.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"
#include "token_stream/token_runs.h"

#include <cstdlib>

namespace {

// The padding to keep when a function-like macro's name is not followed by
// "(": the first one, or a later one that says more about white space.
bool better_padding(const pp_token* kept, const pp_token* later)
{
    if (kept == nullptr || kept->value.source == nullptr)
        return true;
    return !(kept->value.source->flags & TF_PREV_WHITE) && later->value.source == nullptr;
}

// Token slots handed out since the mark, in the bottom context's runs.
unsigned slots_since(const cpp_engine* engine, const token_run* run, const pp_token* mark)
{
    unsigned count = 0;
    for (; run != engine->cur_run && run->next != nullptr; run = run->next, mark = run->base)
        count += static_cast<unsigned>(run->limit - mark);
    return count + static_cast<unsigned>(engine->cur_token - mark);
}

const pp_token* last_lexed_token(const cpp_engine* engine)
{
    if (engine->cur_token != engine->cur_run->base)
        return engine->cur_token - 1;
    return engine->cur_run->prev != nullptr ? engine->cur_run->prev->limit - 1 : nullptr;
}

// A directive ran among the slots since the mark: its line is in them.
bool directive_since(const cpp_engine* engine, const token_run* run, const pp_token* mark)
{
    for (;;) {
        const pp_token* end = run == engine->cur_run ? engine->cur_token : run->limit;
        for (const pp_token* token = mark; token < end; ++token)
            if (token->kind == CPP_HASH && (token->flags & TF_BOL))
                return true;
        if (run == engine->cur_run || run->next == nullptr)
            return false;
        run = run->next;
        mark = run->base;
    }
}

// Gives back the tokens of a failed invocation, except an end of input
// that ended it: a file's end must not be handed out in the middle. When a
// directive ran inside the arguments they stay consumed: giving its line
// back would run it again.
void hand_out_again(cpp_engine* engine, const token_run* mark_run, const pp_token* mark)
{
    if (directive_since(engine, mark_run, mark))
        return;
    const unsigned count = slots_since(engine, mark_run, mark);
    const pp_token* last = last_lexed_token(engine);
    step_back_lexed_tokens(engine, count);
    if (count != 0 && last != nullptr && last->kind == CPP_EOF)
        --cpp_internals(engine)->lookahead_count;
}

// Reads up to the "(" of the invocation; the arguments, or null when there
// is none or they are wrong. After an error in an invocation read straight
// from the lexer, its tokens are handed out again.
macro_arg* funlike_invocation(cpp_engine* engine, ident_node* node, pool_buffer** storage, pool_buffer** pragma_tokens)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const bool from_lexer = in->context == &in->base_context;
    const token_run* mark_run = engine->cur_run;
    const pp_token* mark = engine->cur_token;
    const pp_token* padding = nullptr;
    const pp_token* token;
    for (;;) {
        token = _cpp_next_token(engine, nullptr);
        if (token->kind != CPP_PADDING)
            break;
        MACRO_CHECK(!(token->flags & TF_PREV_WHITE));
        if (better_padding(padding, token))
            padding = token;
    }
    if (token->kind == CPP_OPEN_PAREN) {
        in->state.collecting_args = 2;
        macro_arg* args = collect_macro_args(engine, node, storage, pragma_tokens);
        if (args == nullptr && from_lexer && in->context == &in->base_context)
            hand_out_again(engine, mark_run, mark);
        return args;
    }
    // The end of a file or directive is never stepped back over.
    if (token->kind != CPP_EOF || token == &in->end_arg) {
        _cpp_backup_tokens(engine, 1);
        if (padding != nullptr)
            push_token_context(engine, nullptr, padding, 1);
    }
    return nullptr;
}

void push_body(cpp_engine* engine, ident_node* node, macro_def* macro, location_t location)
{
    const std::uint32_t count = macro_real_token_count(macro);
    const pp_token* tokens = macro_tokens(macro);
    macro_expansion_statistics.expanded_tokens += count;
    if (!engine->options.track_expansion) {
        push_token_context(engine, node, tokens, count);
        return;
    }
    const macro_line_map* map = linemap_add_macro_map(engine->line_maps, node, location, count);
    if (map == nullptr) {
        // Out of virtual locations: each token keeps its own.
        pool_buffer* storage = cpp_get_pool_buffer(engine, count * sizeof(const pp_token*));
        auto* locations = static_cast<location_t*>(malloc_or_exit((count + 1) * sizeof(location_t)));
        for (std::uint32_t i = 0; i < count; ++i)
            tokens_buff_add_token(storage, locations, &tokens[i], tokens[i].location, tokens[i].location, nullptr, i);
        push_tracked_context(engine, node, storage, locations, reinterpret_cast<const pp_token**>(storage->base),
                             count);
        return;
    }
    // The body's tokens take the map's locations one after the other: the
    // context walks the body itself, as without tracking.
    for (std::uint32_t i = 0; i < count; ++i)
        linemap_record_macro_token(map, i, tokens[i].location, tokens[i].location);
    push_tracked_body_context(engine, node, tokens, count, map->map_start);
}

// Deferred-pragma tokens met among the arguments are read before the
// expansion, in the order they came.
void push_pragma_tokens(cpp_engine* engine, pool_buffer* chain, const pp_token* name)
{
    if (!engine->in_directive)
        push_token_context(engine, nullptr, padding_token(engine, name), 1);
    while (chain != nullptr) {
        pool_buffer* tail = chain->next;
        chain->next = nullptr;
        auto** first = reinterpret_cast<const pp_token**>(chain->base);
        const auto count = static_cast<unsigned>(reinterpret_cast<const pp_token**>(chain->cur) - first);
        push_pointer_context(engine, nullptr, chain, first, count);
        chain = tail;
    }
}

void release_arguments(cpp_engine* engine, macro_arg* args, unsigned slots, pool_buffer* storage)
{
    for (unsigned i = 0; args != nullptr && i < slots; ++i) {
        std::free(args[i].expanded);
        if (!args[i].borrowed)
            std::free(args[i].locations);
        if (args[i].owns_group_ends)
            std::free(const_cast<std::uint32_t*>(args[i].group_ends));
        std::free(args[i].expanded_locations);
    }
    cpp_release_pool_buffers(engine, storage);
}

}  // namespace

int enter_macro_expansion(cpp_engine* engine, ident_node* node, const pp_token* name, location_t location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    in->state.angle_headers_ok = 0;
    in->guard_valid = 0;
    in->about_to_expand = 1;

    if (node_type(node) == NODE_BUILTIN_MACRO) {
        // Inside a tracked function-like expansion the built-in is placed at
        // its own expansion point, else at the outermost invocation.
        const ident_node* outermost = in->outermost_macro;
        const bool in_function_like = outermost != nullptr && node_type(outermost) == NODE_USER_MACRO &&
                                      outermost->value.macro != nullptr && outermost->value.macro->function_like;
        const location_t where =
            in_function_like && engine->options.track_expansion ? location : in->expansion_location;
        in->about_to_expand = 0;
        return expand_builtin_macro(engine, node, location, where);
    }

    macro_def* macro = node->value.macro;
    pool_buffer* pragma_tokens = nullptr;
    if (macro->function_like) {
        ++in->keep_tokens_depth;
        ++in->state.no_expansion;
        in->state.collecting_args = 1;
        pool_buffer* storage = nullptr;
        macro_arg* args = funlike_invocation(engine, node, &storage, &pragma_tokens);
        in->state.collecting_args = 0;
        --in->state.no_expansion;
        --in->keep_tokens_depth;
        if (args == nullptr) {
            if (engine->options.warn_traditional && !macro->from_system_header)
                cpp_report_warning(engine, CPP_WARN_TRADITIONAL,
                                   "function-like macro \"%s\" must be used with arguments in traditional C",
                                   node_name(node));
            cpp_release_pool_buffers(engine, pragma_tokens);
            in->about_to_expand = 0;
            return 0;
        }
        if (macro->param_count != 0)
            replace_args(engine, node, macro, args, location);
        release_arguments(engine, args, macro->param_count != 0 ? macro->param_count : 1, storage);
    }

    node_add_flags(node, NF_DISABLED);
    if (!node_has_flag(node, NF_USED))
        _cpp_notify_macro_use(engine, node, location);
    if (in->callbacks.on_macro_used != nullptr)
        in->callbacks.on_macro_used(engine, location, node);
    macro->used = 1;

    if (macro->param_count == 0)
        push_body(engine, node, macro, location);

    in->about_to_expand = 0;
    if (pragma_tokens != nullptr) {
        push_pragma_tokens(engine, pragma_tokens, name);
        return 2;
    }
    return 1;
}
