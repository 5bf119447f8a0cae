// "#define" and "#undef".

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"

// The before_define callback runs before the new definition is parsed, and on_define only after
// parsing has succeeded.
void directive_define(cpp_engine* engine)
{
    ident_node* node = read_macro_name(engine, true);
    if (node == nullptr)
        return;
    cpp_engine_internals* in = cpp_internals(engine);
    if (in->callbacks.before_define)
        in->callbacks.before_define(engine);
    // Comments inside a macro body follow their own option. close_directive sets the general
    // setting again.
    in->state.keep_comments = !engine->options.drop_comments_in_macros;
    if (_cpp_parse_macro_definition(engine, node) && in->callbacks.on_define)
        in->callbacks.on_define(engine, engine->directive_location, node);
    // A new definition starts out as unused, whatever happened to an earlier macro of that name.
    node_clear_flags(node, NF_USED);
}

void directive_undef(cpp_engine* engine)
{
    ident_node* node = read_macro_name(engine, true);
    if (node != nullptr) {
        cpp_engine_internals* in = cpp_internals(engine);
        if (in->callbacks.before_define)
            in->callbacks.before_define(engine);
        // Called even when the name is not a macro, and before the definition is freed, so the
        // callback can still look at it.
        if (in->callbacks.on_undef)
            in->callbacks.on_undef(engine, engine->directive_location, node);
        // Undefining a name that is not a macro is silent, as the language allows.
        if (node_is_macro(node)) {
            if (node_has_flag(node, NF_WARN))
                cpp_report(engine, CPP_LEVEL_WARNING, "undefining \"%s\"", node_name(node));
            else if (node_type(node) == NODE_BUILTIN_MACRO && engine->options.warn_builtin_redefined)
                cpp_report_warning_with_line(engine, CPP_WARN_BUILTIN_MACRO_REDEFINED, engine->directive_location, 0,
                                             "undefining \"%s\"", node_name(node));
            // The unused-macro check needs the definition, so it has to come before
            // free_macro_definition.
            if (node_type(node) == NODE_USER_MACRO && node->value.macro && engine->options.warn_unused_macro)
                warn_if_macro_unused(engine, node, nullptr);
            free_macro_definition(node);
        }
    }
    check_eol(engine, false);
}
