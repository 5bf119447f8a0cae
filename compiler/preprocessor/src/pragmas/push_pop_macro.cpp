// "#pragma push_macro" and "#pragma pop_macro": saving a macro's definition
// as text and putting it back.

#include "pragmas/pragmas.h"

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "identifiers/special_names.h"
#include "lines/source_lines.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/lexer.h"
#include "preprocessor/macro_def.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

// The name operand, or null after reporting the pragma as invalid. The
// rest of the line is consumed either way.
char* read_macro_name_operand(cpp_engine* engine, const char* message)
{
    const pp_token* string = read_parenthesized_string(engine);
    char* name = nullptr;
    if (string == nullptr)
        cpp_report(engine, CPP_LEVEL_ERROR, message);
    else
        name = destringize(string, false);
    check_eol(engine, false);
    skip_rest_of_line(engine);
    return name;
}

ident_node* lookup_name(cpp_engine* engine, const char* name, std::size_t length)
{
    return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), length);
}

// The definition text after its name, made the line of a text buffer and
// parsed as the node's definition.
bool define_from_saved_text(cpp_engine* engine, ident_node* node, const char* rest)
{
    source_buffer* buffer =
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(rest), std::strlen(rest), true);
    buffer->sysp = 1;
    _cpp_normalize_line(engine);
    const bool ok = _cpp_parse_macro_definition(engine, node);
    pop_source_buffer(engine);
    return ok;
}

}  // namespace

void pragma_push_macro(cpp_engine* engine)
{
    char* name = read_macro_name_operand(engine, "invalid #pragma push_macro directive");
    if (name == nullptr)
        return;
    auto* saved = static_cast<pushed_macro*>(calloc_or_exit(1, sizeof(pushed_macro)));
    saved->name = name;
    ident_node* node = intern_identifier_text(engine, reinterpret_cast<const unsigned char*>(name));
    const unsigned char* text = nullptr;
    if (node_type(node) == NODE_BUILTIN_MACRO)
        saved->was_builtin = 1;
    else if (node_type(node) == NODE_USER_MACRO)
        text = cpp_macro_definition_text(engine, node);
    if (text != nullptr && node->value.macro != nullptr) {
        const macro_def* macro = node->value.macro;
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(text));
        saved->definition = static_cast<char*>(malloc_or_exit(length + 2));
        std::memcpy(saved->definition, text, length);
        std::memcpy(saved->definition + length, "\n", 2);
        saved->line = macro->line;
        saved->from_system_header = macro->from_system_header;
        saved->used = macro->used;
    } else if (!saved->was_builtin) {
        saved->was_undefined = 1;  // also a deferred definition that could not be had
    }
    cpp_engine_internals* in = cpp_internals(engine);
    saved->next = in->pushed_macros;
    in->pushed_macros = saved;
}

void pragma_pop_macro(cpp_engine* engine)
{
    char* name = read_macro_name_operand(engine, "invalid #pragma pop_macro directive");
    if (name == nullptr)
        return;
    pushed_macro** link = &cpp_internals(engine)->pushed_macros;
    while (*link != nullptr && std::strcmp((*link)->name, name) != 0)
        link = &(*link)->next;
    std::free(name);
    pushed_macro* saved = *link;
    if (saved == nullptr)
        return;
    *link = saved->next;
    cpp_pop_definition(engine, saved);
    std::free(saved->name);
    std::free(saved->definition);
    std::free(saved);
}

void cpp_pop_definition(cpp_engine* engine, pushed_macro* saved)
{
    cpp_engine_internals* in = cpp_internals(engine);
    ident_node* node = lookup_name(engine, saved->name, std::strlen(saved->name));
    if (in->callbacks.before_define)
        in->callbacks.before_define(engine);
    if (node_is_macro(node)) {
        if (in->callbacks.on_undef)
            in->callbacks.on_undef(engine, engine->directive_location, node);
        if (engine->options.warn_unused_macro && node_type(node) == NODE_USER_MACRO && node->value.macro)
            warn_if_macro_unused(engine, node, nullptr);
        free_macro_definition(node);
    }
    if (saved->was_undefined)
        return;
    if (saved->was_builtin) {
        cpp_restore_special_builtin(engine, saved);
        return;
    }
    const char* text = saved->definition;
    const std::size_t name_length = std::strcspn(text, "( \n");
    node = lookup_name(engine, text, name_length);
    if (!define_from_saved_text(engine, node, text + name_length) || node_type(node) != NODE_USER_MACRO)
        internal_check_failed(__FILE__, __LINE__, __func__);
    macro_def* macro = node->value.macro;
    macro->line = saved->line;
    macro->from_system_header = saved->from_system_header;
    macro->used = saved->used;
}
