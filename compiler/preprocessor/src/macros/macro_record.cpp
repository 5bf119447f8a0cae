// The macro record: creation, comparison and removal.

#include "macros/macro_definition.h"

#include "preprocessor/identifiers.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"

// Fills in a macro record in storage the caller supplies, compares two records, and turns
// identifiers back into plain ones. A fresh record describes an empty object-like macro of the
// given kind, to be given its parameters and tokens afterwards. Removal only cuts the identifier's
// link to its record; the record's storage is not released here.
macro_def* new_macro_record(cpp_engine* engine, macro_kind kind, void* storage)
{
    auto* macro = static_cast<macro_def*>(storage);
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    macro->params = nullptr;
    macro->line = engine->directive_location;
    macro->count = 0;
    macro->param_count = 0;
    macro->lazy = 0;
    macro->kind = kind;
    macro->function_like = 0;
    macro->variadic = 0;
    macro->from_system_header = buffer != nullptr && buffer->sysp != 0;
    macro->used = !engine->options.warn_unused_macro;
    macro->extra_tokens = 0;
    return macro;
}

// Leaves out the CPP_PASTE tokens that end a body marked with extra_tokens: a count of 5 with two
// of them last gives 3. Expansion and rendering go by this number, not by the stored count.
std::uint32_t macro_real_token_count(const macro_def* macro)
{
    if (!macro->extra_tokens)
        return macro->count;
    std::uint32_t count = macro->count;
    const pp_token* tokens = macro_tokens(macro);
    while (count != 0 && tokens[count - 1].kind == CPP_PASTE)
        --count;
    return count;
}

bool macro_definitions_differ(const macro_def* old_macro, const macro_def* new_macro)
{
    if (old_macro->param_count != new_macro->param_count || old_macro->function_like != new_macro->function_like ||
        old_macro->variadic != new_macro->variadic)
        return true;
    // Parameters are compared as identifier nodes, not by their spelling.
    for (unsigned i = 0; i < old_macro->param_count; ++i)
        if (old_macro->params[i] != new_macro->params[i])
            return true;
    // Traditional-mode bodies are text; they never compare equal here.
    if (old_macro->kind == MACRO_TEXT || new_macro->kind == MACRO_TEXT)
        return true;
    // Equal counts let the loop below index both bodies with one bound.
    if (old_macro->count != new_macro->count)
        return true;
    for (std::uint32_t i = 0; i < old_macro->count; ++i)
        if (!cpp_tokens_equal(&macro_tokens(old_macro)[i], &macro_tokens(new_macro)[i]))
            return true;
    return false;
}

// Leaves NF_POISONED as it is, whereas make_plain clears that flag too.
void free_macro_definition(ident_node* node)
{
    node_set_type(node, NODE_PLAIN);
    node->value.macro = nullptr;
    node_clear_flags(node, NF_DISABLED | NF_USED);
}

namespace {

int make_plain(cpp_engine*, ident_node* node, void*)
{
    node_set_type(node, NODE_PLAIN);
    node->value.macro = nullptr;
    node_clear_flags(node, NF_POISONED | NF_DISABLED | NF_USED);
    return 1;
}

}  // namespace

void cpp_undefine_all(cpp_engine* engine) { cpp_forall_identifiers(engine, make_plain, nullptr); }
