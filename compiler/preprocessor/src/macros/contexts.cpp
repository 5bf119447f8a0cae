// The context stack: pushing token sequences to be read before the lexer's
// tokens, popping them when they run out, and stepping back over a token.

#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"

#include "diagnostics/internal_error.h"
#include "preprocessor/pool_storage.h"
#include "support/alloc_or_exit.h"
#include "token_stream/token_runs.h"

#include <cstdlib>

namespace {

// Contexts are allocated the first time a depth is reached.
macro_context* next_context(cpp_engine* engine)
{
    // Records stay linked after a pop and are used again, so the fields below are reset each time.
    // The storage kind and the span are not: each push function has to set them.
    cpp_engine_internals* in = cpp_internals(engine);
    macro_context* context = in->context->next;
    if (context == nullptr) {
        context = static_cast<macro_context*>(malloc_or_exit(sizeof(macro_context)));
        context->prev = in->context;
        context->next = nullptr;
        in->context->next = context;
    }
    in->context = context;
    context->virtual_locations = nullptr;
    context->storage = nullptr;
    context->macro = nullptr;
    context->group_ends = nullptr;
    context->group_base = nullptr;
    return context;
}

// A new context whose tokens carry their virtual locations (read from
// locations, or counted from the context's next location when that is null).
macro_context* next_tracked_context(cpp_engine* engine, ident_node* macro, location_t* locations)
{
    macro_context* context = next_context(engine);
    // The record is embedded in the context, and context->macro points to it instead of to the
    // macro's node. Code that reads the field has to go by the storage kind, which the caller sets
    // next.
    expansion_record* record = &context->tracked;
    record->macro = macro;
    record->locations = locations;
    record->cursor = locations;
    context->macro = record;
    return context;
}

}  // namespace

void push_token_context(cpp_engine* engine, ident_node* macro, const pp_token* tokens, unsigned count)
{
    // A null macro means the tokens belong to the expansion already being read. It has to be
    // looked up before next_context makes the new record current.
    if (macro == nullptr)
        macro = context_macro(cpp_internals(engine)->context);
    macro_context* context = next_context(engine);
    context->storage_kind = CONTEXT_TOKENS;
    context->macro = macro;
    // Only pointers are kept, so the token array has to outlive the context.
    context->span.tokens.first = tokens;
    context->span.tokens.last = tokens + count;
}

// The context takes over storage and releases it when popped. A null storage marks an array that
// belongs to someone else, whose slots nested invocations may borrow.
void push_pointer_context(cpp_engine* engine, ident_node* macro, pool_buffer* storage, const pp_token** tokens,
                          unsigned count)
{
    if (macro == nullptr)
        macro = context_macro(cpp_internals(engine)->context);
    macro_context* context = next_context(engine);
    context->storage_kind = CONTEXT_TOKEN_POINTERS;
    context->macro = macro;
    context->storage = storage;
    context->span.ptrs.first = tokens;
    context->span.ptrs.last = tokens + count;
}

// Ownership of locations follows storage: with a storage buffer the pop frees the location array,
// without one the array stays with its owner.
void push_tracked_context(cpp_engine* engine, ident_node* macro, pool_buffer* storage, location_t* locations,
                          const pp_token** tokens, unsigned count)
{
    if (macro == nullptr)
        macro = context_macro(cpp_internals(engine)->context);
    macro_context* context = next_tracked_context(engine, macro, locations);
    context->storage_kind = CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS;
    context->storage = storage;
    context->span.ptrs.first = tokens;
    context->span.ptrs.last = tokens + count;
}

// Needs no location array: tokens take consecutive locations from first_location on, so a body of
// three tokens starting at location 100 gets 100, 101 and 102. Here a null macro is not replaced
// by the current one.
void push_tracked_body_context(cpp_engine* engine, ident_node* macro, const pp_token* tokens, unsigned count,
                               location_t first_location)
{
    macro_context* context = next_tracked_context(engine, macro, nullptr);
    context->storage_kind = CONTEXT_TOKENS_WITH_LOCATIONS;
    context->span.tokens.first = tokens;
    context->span.tokens.last = tokens + count;
    context->next_location = first_location;
}

// Holds raw text in the span although the kind is CONTEXT_TOKENS, so the reader must know to use
// span.text. It also disables the macro itself, which the other push functions leave to their
// caller.
void push_text_context(cpp_engine* engine, ident_node* macro, const unsigned char* text, std::size_t length)
{
    macro_context* context = next_context(engine);
    context->storage_kind = CONTEXT_TOKENS;
    context->macro = macro;
    context->span.text.cur = text;
    context->span.text.limit = text + length;
    node_add_flags(macro, NF_DISABLED);
}

void _cpp_pop_context(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_context* context = in->context;
    MACRO_CHECK(context != &in->base_context);
    ident_node* macro = context_macro(context);
    // Without storage the locations were lent, and freeing them here would leave their owner with
    // a dangling pointer.
    if (context->storage_kind == CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS) {
        auto* record = static_cast<expansion_record*>(context->macro);
        if (record != nullptr && context->storage != nullptr)
            std::free(record->locations);
    }
    // One expansion may span several contexts; its macro stays disabled
    // until the last of them is gone.
    if (macro != nullptr && macro != context_macro(context->prev))
        node_clear_flags(macro, NF_DISABLED);
    cpp_release_pool_buffers(engine, context->storage);
    // The record stays linked for the next push at this depth.
    in->context = context->prev;
}

// Frees the records alone, not any storage or locations they still hold, and leaves in->context as
// it is. It is therefore meant for when the base context is current again.
void free_contexts_above_base(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_context* context = in->base_context.next;
    while (context != nullptr) {
        macro_context* next = context->next;
        std::free(context);
        context = next;
    }
    in->base_context.next = nullptr;
}

void _cpp_backup_tokens(cpp_engine* engine, unsigned count)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_context* context = in->context;
    // The bottom context can step back over several lexed tokens; above it exactly one is allowed,
    // and it has to have been read from the current context.
    if (context == &in->base_context) {
        step_back_lexed_tokens(engine, count);
        return;
    }
    MACRO_CHECK(count == 1);
    switch (context->storage_kind) {
    case CONTEXT_TOKENS:
        --context->span.tokens.first;
        break;
    case CONTEXT_TOKENS_WITH_LOCATIONS:
        --context->span.tokens.first;
        // The location is counted, not stored, so it has to step back too for the token to get the
        // same one when read again.
        --context->next_location;
        break;
    case CONTEXT_TOKEN_POINTERS:
        --context->span.ptrs.first;
        break;
    case CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS: {
        auto* record = static_cast<expansion_record*>(context->macro);
        MACRO_CHECK(record != nullptr);
        --context->span.ptrs.first;
        // The cursor is null when the context was pushed without a location array.
        if (record->cursor != nullptr)
            --record->cursor;
        break;
    }
    default:
        internal_check_failed(MACRO_CHECK_SOURCE, __LINE__, __func__);
    }
}

// Appends without growing, so the caller must have reserved the room. With a map the stored
// location is the virtual one recorded for index; without a map it is location itself.
void tokens_buff_add_token(pool_buffer* storage, location_t* locations, const pp_token* token, location_t location,
                           location_t definition_location, const macro_line_map* map, unsigned index)
{
    MACRO_CHECK(pool_buffer_room(storage) >= sizeof(const pp_token*));
    auto** slot = reinterpret_cast<const pp_token**>(storage->cur);
    if (locations != nullptr) {
        // The slot's distance from the buffer's base is also its place in locations, which keeps
        // both arrays parallel. It is separate from index, which counts within the map.
        const auto position = static_cast<std::size_t>(slot - reinterpret_cast<const pp_token**>(storage->base));
        locations[position] =
            map != nullptr ? linemap_record_macro_token(map, index, location, definition_location) : location;
    }
    *slot = token;
    storage->cur += sizeof(const pp_token*);
}
