// The directive table and the marking of directive names.

#include "conditionals/conditionals.h"
#include "directives/directives.h"
#include "pragmas/pragmas.h"

#include "preprocessor/identifiers.h"

namespace {

// Reorders its arguments to the member order of directive_entry and takes the length from the
// literal, without its NUL.
#define ROW(name, origin, flags, handler)                                                                              \
    {                                                                                                                  \
        handler, name, sizeof(name) - 1, origin, flags                                                                 \
    }

// The position of a row is its identity: register_directive_names stores it in the identifier, and
// callers of exec_directive_text pass it as a ROW_ constant. Moving a row therefore means changing
// those constants too. "elif", "elifdef" and "elifndef" share one handler, and the last two also
// share their flags, so only the row or name tells them apart.
constexpr directive_entry directive_table[DIRECTIVE_ROW_COUNT] = {
    ROW("define", ORIGIN_KANDR, DIR_IN_PREPROCESSED, directive_define),
    ROW("include", ORIGIN_KANDR, DIR_INCLUDE | DIR_EXPAND, directive_include),
    ROW("endif", ORIGIN_KANDR, DIR_COND, directive_endif),
    ROW("ifdef", ORIGIN_KANDR, DIR_COND | DIR_IF_COND, directive_ifdef),
    ROW("if", ORIGIN_KANDR, DIR_COND | DIR_IF_COND | DIR_EXPAND, directive_if),
    ROW("else", ORIGIN_KANDR, DIR_COND, directive_else),
    ROW("ifndef", ORIGIN_KANDR, DIR_COND | DIR_IF_COND, directive_ifndef),
    ROW("undef", ORIGIN_KANDR, DIR_IN_PREPROCESSED, directive_undef),
    ROW("line", ORIGIN_KANDR, DIR_EXPAND, directive_line),
    ROW("elif", ORIGIN_C89, DIR_COND | DIR_EXPAND, directive_elif),
    ROW("elifdef", ORIGIN_C2X, DIR_COND | DIR_ELIFDEF, directive_elif),
    ROW("elifndef", ORIGIN_C2X, DIR_COND | DIR_ELIFDEF, directive_elif),
    ROW("error", ORIGIN_C89, 0, directive_error),
    ROW("pragma", ORIGIN_C89, DIR_IN_PREPROCESSED, directive_pragma),
    ROW("warning", ORIGIN_C2X, 0, directive_warning),
    ROW("include_next", ORIGIN_EXTENSION, DIR_INCLUDE | DIR_EXPAND, directive_include_next),
    ROW("ident", ORIGIN_EXTENSION, DIR_IN_PREPROCESSED, directive_ident),
    ROW("import", ORIGIN_EXTENSION, DIR_INCLUDE | DIR_EXPAND, directive_import),
    ROW("assert", ORIGIN_EXTENSION, DIR_DEPRECATED, directive_assert),
    ROW("unassert", ORIGIN_EXTENSION, DIR_DEPRECATED, directive_unassert),
    ROW("sccs", ORIGIN_EXTENSION, DIR_IN_PREPROCESSED, directive_ident),
    ROW("#", ORIGIN_KANDR, DIR_IN_PREPROCESSED, directive_linemarker),
};

#undef ROW

}  // namespace

// Gives null for a row outside the table. exec_directive_text uses the result without a test, so
// its callers must pass a valid row.
const directive_entry* cpp_directive_row(unsigned row)
{
    return row < DIRECTIVE_ROW_COUNT ? &directive_table[row] : nullptr;
}

// Looks each name up in the engine's identifier table and marks the node with its row, so a
// directive can be recognised from its identifier without comparing strings. Rows from
// DIRECTIVE_NAME_COUNT on are not marked; they are reached by row number only.
void register_directive_names(cpp_engine* engine)
{
    for (unsigned row = 0; row < DIRECTIVE_NAME_COUNT; ++row) {
        const directive_entry& entry = directive_table[row];
        ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>(entry.name), entry.length);
        node_set_directive(node, row);
    }
}
