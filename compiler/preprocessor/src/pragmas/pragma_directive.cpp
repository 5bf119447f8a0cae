// A "#pragma" line: registered pragmas run now or are handed to the client
// as tokens; unknown ones go to the client's hook.

#include "pragmas/pragmas.h"

#include "directives/directives.h"
#include "directives/macro_services.h"
#include "preprocessor/pool_storage.h"

#include <cstring>

namespace {

// The entry of the name token in the list, or null.
pragma_entry* entry_of(pragma_entry* list, const pp_token* token)
{
    return token->kind == CPP_NAME ? find_pragma_entry(list, token->value.ident.node) : nullptr;
}

void start_deferred_pragma(cpp_engine* engine, const pragma_entry* entry, const pp_token& first, location_t location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    in->directive_result.location = location;
    in->directive_result.kind = CPP_PRAGMA;
    in->directive_result.flags = first.flags;
    in->directive_result.value.pragma_number = entry->u.ident;
    in->state.deferred_pragma_mode = 1;
    in->state.pragma_expands = entry->allow_expansion;
    if (entry->allow_expansion)
        --in->state.no_expansion;
}

void run_pragma_now(cpp_engine* engine, const pragma_entry* entry, const pp_token& first)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->callbacks.on_line_change)
        in->callbacks.on_line_change(engine, &first, 0);
    if (entry->allow_expansion) {
        --in->state.no_expansion;
        entry->u.handler(engine);
    } else {
        entry->u.handler(engine);
        --in->state.no_expansion;
    }
}

// Inside a macro only one token can be stepped back, so both words come
// again from a context of their own.
void give_back_two_words(cpp_engine* engine, const pp_token& first, const pp_token& second)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->context == &in->base_context) {
        _cpp_backup_tokens(engine, 2);
        return;
    }
    pool_buffer* storage = cpp_get_pool_buffer(engine, 2 * sizeof(pp_token));
    auto* tokens = reinterpret_cast<pp_token*>(storage->base);
    tokens[0] = first;
    tokens[0].flags |= TF_NO_EXPAND;
    tokens[1] = second;
    tokens[1].flags |= TF_NO_EXPAND | TF_PREV_WHITE;
    push_token_context(engine, nullptr, tokens, 2);
    in->context->storage = storage;
}

}  // namespace

void directive_pragma(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    ++in->state.no_expansion;

    location_t location = 0;
    const pp_token* first_read = cpp_next_token_with_location(engine, &location);
    if (in->context == &in->base_context && first_read->kind != CPP_EOF) {
        // The first word is apart from "#pragma" also when it came from a
        // "_Pragma" string; the slot is the lexer's, read again if given back.
        const_cast<pp_token*>(first_read)->flags |= TF_PREV_WHITE;
    }
    const pp_token first = *first_read;
    pp_token second{};
    unsigned words_read = 1;
    pragma_entry* entry = entry_of(in->pragmas, &first);
    if (entry != nullptr && entry->is_namespace) {
        const bool expand = entry->allow_expansion;
        if (expand)
            --in->state.no_expansion;
        second = *cpp_next_token(engine);
        if (expand)
            ++in->state.no_expansion;
        words_read = 2;
        entry = entry_of(entry->u.space, &second);
    }

    if (entry != nullptr && entry->is_deferred) {
        start_deferred_pragma(engine, entry, first, location);
        return;
    }
    if (entry != nullptr) {
        run_pragma_now(engine, entry, first);
        return;
    }
    if (in->callbacks.on_unknown_pragma) {
        if (words_read == 1)
            _cpp_backup_tokens(engine, 1);
        else
            give_back_two_words(engine, first, second);
        in->callbacks.on_unknown_pragma(engine, engine->directive_location);
    }
    --in->state.no_expansion;
}
