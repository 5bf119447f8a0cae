// Installing a definition: the unused-macro check and the redefinition rule.

#include "macros/macro_definition.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"

#include <cstring>

namespace {

bool defined_in_main_file(const cpp_engine* engine, location_t line)
{
    // Without line maps no macro counts as defined in the main file, so none is reported as
    // unused.
    if (engine->line_maps == nullptr)
        return false;
    const ordinary_line_map* map = linemap_find_ordinary_map(engine->line_maps, line);
    // A map with no includer belongs to the main file.
    return map != nullptr && linemap_includer_map(engine->line_maps, map) == nullptr;
}

bool redefinition_warned(cpp_engine* engine, ident_node* node, macro_def* macro, cpp_warning_reason* reason)
{
    *reason = CPP_WARN_NONE;
    // The flag wins over the tests below: such a name is reported even when the new definition is
    // identical.
    if (node_has_flag(node, NF_WARN))
        return true;
    if (node_type(node) == NODE_BUILTIN_MACRO) {
        *reason = CPP_WARN_BUILTIN_MACRO_REDEFINED;
        return engine->options.warn_builtin_redefined;
    }
    if (node_has_flag(node, NF_CONDITIONAL))
        return false;
    // The old definition is completed before the comparison. If that yields null, there is nothing
    // to compare and no warning.
    const macro_def* old_macro = materialize_macro(engine, node, engine->directive_location);
    return old_macro != nullptr && macro_definitions_differ(old_macro, macro);
}

// Names reserved for the implementation, except the three the standard
// library headers test.
bool is_reserved_stdc_name(const ident_node* node)
{
    const char* name = node_name(node);
    // Seven characters are compared, so __STDC__ itself matches as well as names like
    // __STDC_VERSION__.
    return std::strncmp(name, "__STDC_", 7) == 0 && std::strcmp(name, "__STDC_FORMAT_MACROS") != 0 &&
           std::strcmp(name, "__STDC_LIMIT_MACROS") != 0 && std::strcmp(name, "__STDC_CONSTANT_MACROS") != 0;
}

}  // namespace

int warn_if_macro_unused(cpp_engine* engine, ident_node* node, void*)
{
    if (node_type(node) != NODE_USER_MACRO)
        return 1;
    const macro_def* macro = node->value.macro;
    if (macro != nullptr && !macro->used && defined_in_main_file(engine, macro->line))
        cpp_report_warning_with_line(engine, CPP_WARN_UNUSED_MACROS, macro->line, 0, "macro \"%s\" is not used",
                                     node_name(node));
    // The result is the same whether or not a warning was given, so a walk over the identifiers
    // goes on.
    return 1;
}

void install_macro_definition(cpp_engine* engine, ident_node* node, macro_def* macro)
{
    if (node_is_macro(node)) {
        // Both this check and the redefinition warning read the old record, so they must run
        // before value.macro is replaced below.
        if (engine->options.warn_unused_macro)
            warn_if_macro_unused(engine, node, nullptr);
        cpp_warning_reason reason = CPP_WARN_NONE;
        if (redefinition_warned(engine, node, macro, &reason)) {
            const bool issued = cpp_report_pedantic_with_line(engine, reason, engine->directive_location, 0,
                                                              "\"%s\" redefined", node_name(node));
            // The note belongs to the warning and is left out when that was suppressed. Built-in
            // macros have no earlier line to show.
            if (issued && node_type(node) == NODE_USER_MACRO && node->value.macro != nullptr)
                cpp_report_with_line(engine, CPP_LEVEL_NOTE, node->value.macro->line, 0,
                                     "this is the location of the previous definition");
        }
        // These flags described the old definition and must not carry over to the new one.
        node_clear_flags(node, NF_DISABLED | NF_USED);
    }
    node->value.macro = macro;
    node_set_type(node, NODE_USER_MACRO);
    // Once defined, a reserved name is marked so that its next redefinition is reported in any
    // case.
    if (is_reserved_stdc_name(node))
        node_add_flags(node, NF_WARN);
    // While this flag is set, redefinition_warned lets a user macro be replaced silently. An
    // explicit definition ends that.
    node_clear_flags(node, NF_CONDITIONAL);
}
