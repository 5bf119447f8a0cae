// The macro-expanding token loop every consumer reads through.

#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"

#include "diagnostics/internal_error.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_stream.h"
#include "preprocessor/traditional.h"
#include "token_stream/token_stream.h"

// Hands out the next token after macro expansion, taking it from the lexer in the base context and
// from the innermost macro context otherwise. Entering a macro pushes its tokens as a new context,
// which the loop then drains and pops. Outside directives, paddings mark the places where an
// expansion starts, pastes or ends, so readers that want real tokens must skip them. The scanning
// and non-padding readers below are thin loops over the same function.
const pp_token* padding_token(cpp_engine* engine, const pp_token* source)
{
    // All a padding tells is whether white space belongs where it stands:
    // for a source, one of two shared tokens says it, so that expansions
    // on one long line do not fill the token runs with paddings.
    if (source != nullptr)
        return &cpp_internals(engine)->spacing_paddings[(source->flags & TF_PREV_WHITE) != 0];
    // Reached with a null source alone; stringify_argument reads such a padding as leaving the
    // spacing to the next real token, unless white space was already noted.
    pp_token* padding = cpp_temp_token(engine);
    padding->kind = CPP_PADDING;
    padding->flags = 0;
    padding->value.source = source;
    return padding;
}

namespace {

// A name met while its macro is being expanded never expands.
const pp_token* painted_copy(cpp_engine* engine, const pp_token* name)
{
    // The token passed in may sit in a macro context's span, so painting it in place would also
    // mark it for every other reader of that span.
    pp_token* copy = cpp_temp_token(engine);
    *copy = *name;
    copy->flags |= TF_NO_EXPAND;
    return copy;
}

// Must be asked before take_context_token, which advances the span without checking its end.
bool reached_end_of_context(const macro_context* context)
{
    if (context_walks_tokens(context))
        return context->span.tokens.first == context->span.tokens.last;
    return context->span.ptrs.first == context->span.ptrs.last;
}

const pp_token* take_context_token(macro_context* context, location_t* location)
{
    switch (context->storage_kind) {
    case CONTEXT_TOKENS: {
        const pp_token* token = context->span.tokens.first++;
        *location = token->location;
        return token;
    }
    case CONTEXT_TOKEN_POINTERS: {
        const pp_token* token = *context->span.ptrs.first++;
        *location = token->location;
        return token;
    }
    // Locations here are consecutive: if next_location is 100, the first token gets 100 and the
    // second 101, whatever the tokens themselves carry.
    case CONTEXT_TOKENS_WITH_LOCATIONS:
        *location = context->next_location++;
        return context->span.tokens.first++;
    case CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS: {
        const pp_token* token = *context->span.ptrs.first++;
        // For this storage kind the macro field holds an expansion record, not an identifier node.
        // Without a record or a cursor in it, the token's own location is used.
        auto* record = static_cast<expansion_record*>(context->macro);
        *location = record != nullptr && record->cursor != nullptr ? *record->cursor++ : token->location;
        return token;
    }
    default:
        internal_check_failed(MACRO_CHECK_SOURCE, __LINE__, __func__);
    }
}

// A context-sensitive macro expands only when the client names the node.
int enter_conditional_macro(cpp_engine* engine, const pp_token* name, location_t location)
{
    const cpp_callback_set& callbacks = cpp_internals(engine)->callbacks;
    // With no callback the macro is not entered, and the name goes out as an ordinary identifier.
    if (callbacks.macro_to_expand == nullptr)
        return 0;
    // Looked at before the hook runs, because the hook may consume tokens and the old neighbour is
    // then gone.
    const pp_token* ahead = cpp_look_ahead(engine, 0);
    const bool white_after = ahead->kind == CPP_PADDING || (ahead->flags & TF_PREV_WHITE);
    ident_node* chosen = callbacks.macro_to_expand(engine, name);
    // The node the hook chose is expanded, which need not be the node the name refers to.
    if (chosen != nullptr)
        return enter_macro_expansion(engine, chosen, name, location);
    if (white_after) {
        // The hook may have read ahead; keep the white space it passed.
        ahead = cpp_look_ahead(engine, 0);
        if (ahead->kind != CPP_PADDING && !(ahead->flags & TF_PREV_WHITE))
            push_token_context(engine, nullptr, padding_token(engine, ahead), 1);
    }
    return 0;
}

}  // namespace

const pp_token* _cpp_next_token(cpp_engine* engine, location_t* out)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // Saved here and put back after the loop, so whatever the calls in between do to the flag does
    // not reach the caller.
    const unsigned char about_to_expand = in->about_to_expand;
    const pp_token* result = nullptr;
    location_t location = 0;
    for (;;) {
        macro_context* context = in->context;
        if (context == &in->base_context) {
            result = _cpp_lex_token(engine);
            location = result->location;
        } else if (!reached_end_of_context(context)) {
            result = take_context_token(context, &location);
            // The pasted tokens are not returned from here. Outside a directive the caller first
            // gets a padding with the left operand's spacing, and a later read goes on from the
            // context.
            if (result->flags & TF_PASTE_LEFT) {
                paste_all_tokens(engine, result, location);
                if (engine->in_directive)
                    continue;
                result = padding_token(engine, result);
                break;
            }
        } else {
            // Counts at the pop, so contexts without a macro, such as a pushed lone padding, are
            // left out.
            if (context_macro(context) != nullptr)
                ++macro_expansion_statistics.expansions;
            _cpp_pop_context(engine);
            if (engine->in_directive)
                continue;
            // The end of a context shows up as one guard token between its last token and whatever
            // follows; directives read straight on.
            result = &in->paste_guard;
            break;
        }

        if (engine->in_directive && result->kind == CPP_COMMENT)
            continue;
        if (result->kind != CPP_NAME || (result->flags & TF_NO_EXPAND))
            break;
        ident_node* node = result->value.ident.node;
        if (!node_is_macro(node))
            break;
        // A user macro without a definition yet is resolved on first need. If that yields nothing,
        // the name is passed on unexpanded.
        if (node_type(node) == NODE_USER_MACRO && !node_has_flag(node, NF_USED) && node->value.macro == nullptr &&
            cpp_resolve_deferred_macro(engine, node, location) == nullptr)
            break;
        // Comes before the no_expansion test, so a name met inside its own expansion is painted
        // even while expansion is switched off.
        if (node_has_flag(node, NF_DISABLED)) {
            result = painted_copy(engine, result);
            break;
        }
        // Recorded for the outermost macro alone; nested names keep the outer expansion point,
        // which is reported below when expansion is not tracked.
        if (!about_to_expand && context_macro(in->context) == nullptr) {
            in->expansion_location = location;
            in->outermost_macro = node;
        }
        if (in->state.no_expansion)
            break;
        const int entered = node_has_flag(node, NF_CONDITIONAL) ? enter_conditional_macro(engine, result, location)
                                                                : enter_macro_expansion(engine, node, result, location);
        if (entered == 0)
            break;
        // A result of 2 means reading goes on with no padding. Otherwise the padding keeps the
        // white space that stood before the macro name.
        if (entered == 2 || engine->in_directive)
            continue;
        result = padding_token(engine, result);
        break;
    }
    in->about_to_expand = about_to_expand;

    if (out != nullptr) {
        *out = location != 0 ? location : result->location;
        // Tests the context as it is after the loop, so a token read after the last pop keeps its
        // own location.
        if (!engine->options.track_expansion && context_macro(in->context) != nullptr)
            *out = in->expansion_location;
        if (engine->options.traditional && engine->in_directive)
            *out = engine->directive_location;
    }
    // Paddings, comments and tokens read while collecting arguments do not go through the rewrite.
    if (in->state.header_name_countdown != 0 && !in->state.collecting_args && result->kind != CPP_PADDING &&
        result->kind != CPP_COMMENT)
        result = rewrite_header_unit_name(engine, result);
    return result;
}

const pp_token* cpp_next_token(cpp_engine* engine) { return _cpp_next_token(engine, nullptr); }

const pp_token* cpp_next_token_with_location(cpp_engine* engine, location_t* location)
{
    return _cpp_next_token(engine, location);
}

void cpp_scan_to_end(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->buffer != nullptr)
        in->buffer->flags |= SB_RETURN_AT_EOF;
    // Counters rather than flags, so this can run inside another stretch that raised them; both
    // are lowered again at the end. While no_expansion is nonzero, the token loop returns macro
    // names without entering them.
    ++in->state.no_expansion;
    ++in->state.output_discarded;
    if (engine->options.traditional)
        while (trad_read_line(engine)) {
        }
    else
        while (_cpp_next_token(engine, nullptr)->kind != CPP_EOF) {
        }
    --in->state.no_expansion;
    --in->state.output_discarded;
}

const pp_token* cpp_next_non_padding_token(cpp_engine* engine)
{
    const pp_token* token;
    do
        token = cpp_next_token(engine);
    while (token->kind == CPP_PADDING);
    return token;
}

// Judges by the innermost context alone. A built-in macro counts as a system one, while a user
// macro without a definition does not. The number classifier uses this to keep quiet about
// traditional C suffixes.
bool cpp_in_system_macro(cpp_engine* engine)
{
    const ident_node* node = context_macro(cpp_internals(engine)->context);
    if (node == nullptr)
        return false;
    if (node_type(node) == NODE_BUILTIN_MACRO)
        return true;
    return node_type(node) == NODE_USER_MACRO && node->value.macro != nullptr && node->value.macro->from_system_header;
}
