// Reading the macro name of "#define", "#undef", "#ifdef" and their kin.

#include "directives/directives.h"

#include "diagnostics/cpp_diagnostics.h"
#include "token_stream/token_stream.h"

// Reads straight from the lexer, so the name is not macro-expanded. Null means that the error has
// already been reported, and callers need not add one.
ident_node* read_macro_name(cpp_engine* engine, bool for_define_or_undef)
{
    const pp_token* token = _cpp_lex_token(engine);
    if (token->kind == CPP_NAME) {
        ident_node* node = token->value.ident.node;
        // "defined" is refused just for callers that define or undefine; with false it is returned
        // like other names.
        if (for_define_or_undef && node == cpp_internals(engine)->node_defined) {
            cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" cannot be used as a macro name", node_name(node));
            return nullptr;
        }
        if (node_has_flag(node, NF_POISONED))
            return nullptr;  // the lexer has reported it
        return node;
    }
    // Named operators such as "and" do not arrive as CPP_NAME, but they still carry the node that
    // the message spells.
    if (token->flags & TF_NAMED_OP)
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" cannot be used as a macro name as it is an operator in C++",
                   node_name(token->value.ident.node));
    else if (token->kind == CPP_EOF)
        cpp_report(engine, CPP_LEVEL_ERROR, "no macro name given in #%s directive",
                   cpp_internals(engine)->directive->name);
    else
        cpp_report(engine, CPP_LEVEL_ERROR, "macro names must be identifiers");
    return nullptr;
}
