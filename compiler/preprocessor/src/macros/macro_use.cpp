// Uses of macros: completing lazy and deferred definitions, and telling the
// client about each first use.

#include "macros/macro_definition.h"

#include "diagnostics/internal_error.h"
#include "preprocessor/macros.h"

// Completes macro definitions on demand through client callbacks. A null record on a user macro
// stands for a deferred definition, a nonzero lazy field for a record still to be filled in.
// materialize_macro settles both and has to run before a body is read; _cpp_notify_macro_use calls
// it before telling the client of the use.
macro_def* cpp_resolve_deferred_macro(cpp_engine* engine, ident_node* node, location_t location)
{
    macro_def* macro = cpp_internals(engine)->callbacks.deferred_macro(engine, location, node);
    node->value.macro = macro;
    if (macro == nullptr)
        node_set_type(node, NODE_PLAIN);
    return macro;
}

macro_def* materialize_macro(cpp_engine* engine, ident_node* node, location_t location)
{
    macro_def* macro = node->value.macro;
    if (macro != nullptr && macro->lazy != 0) {
        // lazy holds the cookie plus one: cookie 0 is stored as 1 and handed back as 0, which
        // leaves zero to mean complete.
        cpp_internals(engine)->callbacks.lazy_macro(engine, macro, macro->lazy - 1u);
        macro->lazy = 0;
    }
    if (macro == nullptr)
        macro = cpp_resolve_deferred_macro(engine, node, location);
    return macro;
}

void cpp_set_lazy_definition(cpp_engine*, ident_node* node, unsigned cookie)
{
    // The node must already have a record, and the cookie may be at most 254 to fit the byte.
    node->value.macro->lazy = static_cast<std::uint8_t>(cookie + 1);
}

bool _cpp_notify_macro_use(cpp_engine* engine, ident_node* node, location_t location)
{
    node_add_flags(node, NF_USED);
    const cpp_callback_set& callbacks = cpp_internals(engine)->callbacks;
    switch (node_type(node)) {
    case NODE_USER_MACRO:
        // A deferred macro without a definition has just become plain: the caller gets false and
        // neither use callback runs.
        if (materialize_macro(engine, node, location) == nullptr)
            return false;
        [[fallthrough]];
    case NODE_BUILTIN_MACRO:
        if (callbacks.on_used_define != nullptr)
            callbacks.on_used_define(engine, location, node);
        break;
    case NODE_PLAIN:
        if (callbacks.on_used_undef != nullptr)
            callbacks.on_used_undef(engine, location, node);
        break;
    case NODE_MACRO_ARG:
        internal_check_failed(MACRO_CHECK_SOURCE, __LINE__, __func__);
    }
    return true;
}
