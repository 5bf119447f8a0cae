// Replacing a macro's name by its text, and the recursion check.

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "preprocessor/builtin_kind.h"
#include "preprocessor/pool_storage.h"
#include "traditional/routines_used.h"
#include "traditional/trad_internal.h"

#include <cstring>

namespace {

// Nesting of one function-like macro up to this depth is expanded.
constexpr unsigned RECURSION_DEPTH = 20;
// ... unless the outermost expansion has substituted this much text: a
// macro passing its argument twice to itself doubles it at every level.
constexpr std::size_t NESTED_SUBSTITUTION_LIMIT = std::size_t(1) << 20;

location_t current_line(const cpp_engine* engine)
{
    return engine->line_maps != nullptr ? engine->line_maps->highest_line : 0;
}

}  // namespace

void trad_push_text_copy(cpp_engine* engine, ident_node* node, const unsigned char* text, std::size_t length)
{
    unsigned char* copy = cpp_unaligned_alloc(engine, length + 1);
    std::memcpy(copy, text, length);
    copy[length] = '\n';
    push_text_context(engine, node, copy, length);
}

bool trad_is_function_like(const ident_node* node)
{
    if (node_type(node) == NODE_USER_MACRO)
        return node->value.macro != nullptr && node->value.macro->function_like;
    return node_type(node) == NODE_BUILTIN_MACRO && node->value.builtin >= BUILTIN_HAS_ATTRIBUTE &&
           node->value.builtin <= BUILTIN_HAS_INCLUDE_NEXT;
}

bool trad_recursive_macro(cpp_engine* engine, ident_node* node)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (!node_has_flag(node, NF_DISABLED)) {
        if (in->context->prev == nullptr) {  // a new outermost expansion
            in->trad_recursion_seen = 0;
            in->trad_substituted_bytes = 0;
        }
        return false;
    }
    // A macro whose text calls it more than once would otherwise expand to
    // the recursion depth along every path: each call a power of its uses.
    if (in->trad_recursion_seen)
        return true;
    bool recursing = true;
    if (trad_is_function_like(node) && in->trad_substituted_bytes <= NESTED_SUBSTITUTION_LIMIT) {
        recursing = false;
        unsigned depth = 0;
        for (const macro_context* context = in->context; context != nullptr; context = context->prev)
            if (++depth > RECURSION_DEPTH && context->macro == node) {
                recursing = true;
                break;
            }
    }
    if (recursing) {
        cpp_report(engine, CPP_LEVEL_ERROR, "detected recursion whilst expanding macro \"%s\"", node_name(node));
        in->trad_recursion_seen = 1;
    }
    return recursing;
}

void trad_push_replacement(cpp_engine* engine, ident_node* node)
{
    if (node_type(node) == NODE_BUILTIN_MACRO) {
        const unsigned char* text = _cpp_builtin_macro_text(engine, node, current_line(engine));
        trad_push_text_copy(engine, node, text, std::strlen(reinterpret_cast<const char*>(text)));
        return;
    }
    macro_def* macro = node->value.macro;
    macro->used = 1;
    push_text_context(engine, node, macro->body.text, macro->count);
}
