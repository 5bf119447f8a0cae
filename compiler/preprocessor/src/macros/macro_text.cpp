// A definition rendered as text: "NAME(params) body".

#include "macros/macro_definition.h"

#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "preprocessor/traditional.h"
#include "support/alloc_or_exit.h"

#include <cstring>

namespace {

// Renders a macro's definition into one buffer kept in the engine's internals. rendered_size first
// bounds the length, the buffer grows if it has to, and then the name, the parameters and the body
// are written in turn through a moving output pointer. The writers check no bounds, so whatever
// they emit has to be counted in rendered_size as well. The next rendering overwrites the text, so
// a caller that needs it for longer must copy it.
std::size_t rendered_size(const ident_node* node, const macro_def* macro)
{
    // Each byte of the name is allowed ten characters, the length of a \UXXXXXXXX escape; the 2 is
    // for the space after the head and the final NUL.
    std::size_t size = 10 * node->entry.length + 2;
    if (macro->function_like) {
        // Parentheses and "..." make five characters, but the comma counted for the last parameter
        // is not written, so 4 is enough: "(a,b...)" takes 4 + 2 + 2 = 8.
        size += 4;
        for (unsigned i = 0; i < macro->param_count; ++i)
            size += macro->params[i]->entry.length + 1;
    }
    if (macro->kind == MACRO_TEXT)
        return size + trad_replacement_length(macro);
    const pp_token* tokens = macro_tokens(macro);
    const std::uint32_t count = macro_real_token_count(macro);
    for (std::uint32_t i = 0; i < count; ++i) {
        const pp_token& token = tokens[i];
        size += token.kind == CPP_MACRO_ARG ? token.value.macro_arg.spelling->entry.length : cpp_token_length(&token);
        if (token.flags & TF_STRINGIFY)
            size += 1;
        if (token.flags & TF_PASTE_LEFT)
            size += 3;
        if (token.flags & TF_PREV_WHITE)
            size += 1;
    }
    return size;
}

unsigned char* write_name(unsigned char* out, const ident_node* node)
{
    std::memcpy(out, node->entry.text, node->entry.length);
    return out + node->entry.length;
}

unsigned char* write_parameters(cpp_engine* engine, unsigned char* out, const macro_def* macro)
{
    *out++ = '(';
    for (unsigned i = 0; i < macro->param_count; ++i) {
        const ident_node* param = macro->params[i];
        // A variadic parameter that is node_va_args shows as "..." alone, another one as
        // "rest...".
        if (param != cpp_internals(engine)->node_va_args)
            out = write_name(out, param);
        if (i + 1 < macro->param_count)
            *out++ = ',';
        else if (macro->variadic) {
            std::memcpy(out, "...", 3);
            out += 3;
        }
    }
    *out++ = ')';
    return out;
}

unsigned char* write_body(cpp_engine* engine, unsigned char* out, const macro_def* macro)
{
    const pp_token* tokens = macro_tokens(macro);
    const std::uint32_t count = macro_real_token_count(macro);
    for (std::uint32_t i = 0; i < count; ++i) {
        const pp_token& token = tokens[i];
        if (token.flags & TF_PREV_WHITE)
            *out++ = ' ';
        if (token.flags & TF_STRINGIFY)
            *out++ = '#';
        if (token.kind == CPP_MACRO_ARG)
            out = write_name(out, token.value.macro_arg.spelling);
        else
            out = cpp_write_token_spelling(engine, &token, out, true);
        // The operator is a flag on its left operand: x gives "x ##", and a y with TF_PREV_WHITE
        // then adds " y".
        if (token.flags & TF_PASTE_LEFT) {
            std::memcpy(out, " ##", 3);
            out += 3;
        }
    }
    return out;
}

}  // namespace

const unsigned char* cpp_macro_text(cpp_engine* engine, ident_node* node, const macro_def* macro)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t size = rendered_size(node, macro);
    // The buffer never shrinks, and growing may move it, so pointers from earlier renderings must
    // not be kept.
    if (in->macro_text_size < size) {
        in->macro_text = static_cast<unsigned char*>(realloc_or_exit(in->macro_text, size));
        in->macro_text_size = static_cast<std::uint32_t>(size);
    }
    unsigned char* out = cpp_spell_identifier_ucns(in->macro_text, node);
    if (macro->function_like)
        out = write_parameters(engine, out, macro);
    *out++ = ' ';
    if (macro->kind == MACRO_TEXT) {
        out = trad_copy_replacement(macro, out);
    } else {
        out = write_body(engine, out, macro);
    }
    *out = '\0';
    return in->macro_text;
}

const unsigned char* cpp_macro_definition_text(cpp_engine* engine, ident_node* node)
{
    // Only a user macro has a record; other values are no definition.
    if (node_type(node) != NODE_USER_MACRO)
        return nullptr;
    // A lazy body has to be completed before it is measured. A deferred macro may turn out to have
    // no definition, which gives null here.
    const macro_def* macro = materialize_macro(engine, node, 0);
    return macro == nullptr ? nullptr : cpp_macro_text(engine, node, macro);
}
