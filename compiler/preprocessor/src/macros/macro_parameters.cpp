// The parameters of a definition being parsed: the save stack that lets
// parameter names stand for their numbers, and the parameter list.

#include "macros/macro_definition.h"
#include "macros/macro_parsing.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_spelling.h"
#include "support/alloc_or_exit.h"
#include "token_stream/token_stream.h"

#include <cstdlib>
#include <limits>

namespace {

// One saved parameter node, held in the engine's macro_text buffer.
struct saved_parameter {
    ident_node* node;
    // A parameter may share its name with a macro or other special identifier, so value and type
    // are both kept and put back together.
    decltype(ident_node::value) value;
    ident_node_type type;
};

saved_parameter* save_stack(cpp_engine* engine, unsigned entries)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t needed = entries * sizeof(saved_parameter);
    if (in->macro_text_size < needed) {
        // Doubling keeps reallocation rare: from an empty buffer, one entry makes room for two,
        // and the third makes room for six. The block may move, so the returned pointer holds only
        // until the next call.
        const std::size_t size = needed * 2;
        in->macro_text = static_cast<unsigned char*>(realloc_or_exit(in->macro_text, size));
        in->macro_text_size = static_cast<std::uint32_t>(size);
    }
    return reinterpret_cast<saved_parameter*>(in->macro_text);
}

}  // namespace

ident_node** saved_macro_parameters(cpp_engine* engine)
{
    // The list is still uncommitted space at the pool's free end. The address changes if the pool
    // is extended, so it is asked for again after each extension.
    return reinterpret_cast<ident_node**>(cpp_internals(engine)->aligned_pool->cur);
}

bool save_macro_parameter(cpp_engine* engine, unsigned index, ident_node* node, ident_node* spelling)
{
    // The record counts its parameters in 16 bits.
    if (index >= std::numeric_limits<decltype(macro_def::param_count)>::max()) {
        // index counts from 0, so index 65535 would be parameter 65536, one more than 16 bits can
        // count.
        cpp_report(engine, CPP_LEVEL_ERROR, "too many macro parameters (at most %u are allowed)",
                   unsigned{std::numeric_limits<decltype(macro_def::param_count)>::max()});
        return false;
    }
    // A node has this type only between its saving and restore_macro_parameters, so finding it
    // here means the name is already in this list. Both refusals come before anything is saved,
    // and the caller must not count the parameter.
    if (node_type(node) == NODE_MACRO_ARG) {
        cpp_report(engine, CPP_LEVEL_ERROR, "duplicate macro parameter \"%s\"", node_name(node));
        return false;
    }
    saved_parameter* stack = save_stack(engine, index + 1);
    // The old state has to be stored before the node is changed below.
    stack[index] = {node, node->value, node_type(node)};

    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t needed = (index + 1) * sizeof(ident_node*);
    if (pool_buffer_room(in->aligned_pool) < needed)
        cpp_extend_pool_buffer(engine, &in->aligned_pool, needed);
    saved_macro_parameters(engine)[index] = spelling;

    node_set_type(node, NODE_MACRO_ARG);
    node->value = {};
    // Parameter numbers start at 1, while the save stack and the spelling list start at 0.
    node->value.arg_index = index + 1;
    return true;
}

void restore_macro_parameters(cpp_engine* engine, unsigned n)
{
    if (n == 0)
        return;
    const auto* stack = reinterpret_cast<const saved_parameter*>(cpp_internals(engine)->macro_text);
    // The decrement comes after the test, so the indexes run from n - 1 down to 0. n must not
    // exceed the number of parameters saved.
    while (n-- != 0) {
        ident_node* node = stack[n].node;
        node_set_type(node, stack[n].type);
        node->value = stack[n].value;
    }
}

namespace {

void warn_anonymous_variadic(cpp_engine* engine)
{
    const cpp_option_set& options = engine->options;
    // Before C99 the pedantic form needs both options. If either is off, the C90/C99 compatibility
    // option can still give a plain warning, but not for C++.
    if (!options.is_c99 && options.pedantic && options.warn_variadic) {
        if (options.is_cxx)
            cpp_report_pedantic(engine, CPP_WARN_VARIADIC_MACROS, "anonymous variadic macros were introduced in C++11");
        else
            cpp_report_pedantic(engine, CPP_WARN_VARIADIC_MACROS, "anonymous variadic macros were introduced in C99");
    } else if (options.warn_c90_c99 > 0 && !options.is_cxx) {
        cpp_report(engine, CPP_LEVEL_WARNING, "anonymous variadic macros were introduced in C99");
    }
}

void warn_named_variadic(cpp_engine* engine)
{
    const cpp_option_set& options = engine->options;
    if (options.pedantic && options.warn_variadic)
        cpp_report_pedantic(engine, CPP_WARN_VARIADIC_MACROS,
                            options.is_cxx ? "ISO C++ does not permit named variadic macros"
                                           : "ISO C does not permit named variadic macros");
}

void report_bad_parameter_token(cpp_engine* engine, const pp_token* token, bool prev_ident, bool variadic)
{
    // After "..." only ")" may follow, so this message comes first whatever the token is.
    // Otherwise prev_ident tells whether a separator or a name was due.
    if (variadic)
        cpp_report(engine, CPP_LEVEL_ERROR, "expected ')' after \"...\"");
    else if (token->kind == CPP_EOF)
        cpp_report(engine, CPP_LEVEL_ERROR,
                   prev_ident ? "expected ')' before end of line" : "expected parameter name before end of line");
    else
        cpp_report(engine, CPP_LEVEL_ERROR,
                   prev_ident ? "expected ',' or ')', found \"%s\"" : "expected parameter name, found \"%s\"",
                   reinterpret_cast<const char*>(cpp_token_text(engine, token)));
}

}  // namespace

bool parse_macro_parameters(cpp_engine* engine, parameter_list* list)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // True just after a parameter name, when only ",", ")" or "..." may come next. In the switch,
    // continue accepts the token and break leads to the error below it.
    bool prev_ident = false;
    // The count goes up only after a successful save, so it is right for restore_macro_parameters
    // even when the list fails halfway.
    list->count = 0;
    list->variadic = false;
    for (;;) {
        const pp_token* token = _cpp_lex_token(engine);
        switch (token->kind) {
        case CPP_NAME:
            if (prev_ident || list->variadic)
                break;
            if (!save_macro_parameter(engine, list->count, token->value.ident.node, token->value.ident.spelling))
                return false;
            ++list->count;
            prev_ident = true;
            continue;
        case CPP_CLOSE_PAREN:
            // "()" is accepted through the zero count. "(a,)" is not: the comma cleared prev_ident
            // and the count is already 1.
            if (prev_ident || list->count == 0 || list->variadic)
                return true;
            break;
        case CPP_COMMA:
            if (!prev_ident || list->variadic)
                break;
            prev_ident = false;
            continue;
        case CPP_ELLIPSIS:
            if (list->variadic)
                break;
            if (!prev_ident) {
                // A bare "..." adds __VA_ARGS__ as a parameter of its own, so (a, ...) has two,
                // and __VA_ARGS__ is number 2.
                if (!save_macro_parameter(engine, list->count, in->node_va_args, in->node_va_args))
                    return false;
                ++list->count;
                // Stays set while the body is read; _cpp_parse_macro_definition clears it
                // afterwards, on failure too.
                in->state.variadic_names_ok = 1;
                warn_anonymous_variadic(engine);
            } else {
                // In "args..." the name was saved when it was read and becomes the variadic
                // parameter itself, so the count does not change.
                warn_named_variadic(engine);
            }
            list->variadic = true;
            continue;
        case CPP_COMMENT:
            // A skipped comment leaves prev_ident alone, so it does not separate a name from its
            // comma.
            if (!engine->options.drop_comments_in_macros)
                continue;
            break;
        default:
            break;
        }
        report_bad_parameter_token(engine, token, prev_ident, list->variadic);
        return false;
    }
}
