/*
 * Evaluates the header tests of "#if" by reading the operand from the token stream and asking
 * has_header about it. The operand may be a string, a ready header name, or a "<" followed by
 * separate tokens. Syntax errors are reported, yet a value is still returned so that the caller
 * can go on.
 */
#include "builtins/builtin_texts.h"
#include "directives/directives.h"

#include "diagnostics/cpp_diagnostics.h"
#include "files/files.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

// The next token that is not padding; an EOF is left unread.
const pp_token* next_operand_token(cpp_engine* engine)
{
    for (;;) {
        // Looking before reading keeps the EOF in the stream, so repeated calls meet it again.
        const pp_token* ahead = cpp_look_ahead(engine, 0);
        if (ahead->kind == CPP_EOF)
            return ahead;
        const pp_token* token = cpp_next_token(engine);
        if (token->kind != CPP_PADDING)
            return token;
    }
}

// The header name of the operand (heap text), or null.
char* header_operand_name(cpp_engine* engine, const pp_token* token, bool* angled)
{
    if (token->kind == CPP_STRING || token->kind == CPP_HEADER_NAME) {
        *angled = token->kind == CPP_HEADER_NAME;
        // The literal's text includes its delimiters: "a.h" has length 5, so 3 characters are
        // copied from offset 1.
        const std::size_t length = token->value.literal.length >= 2 ? token->value.literal.length - 2 : 0;
        char* name = static_cast<char*>(malloc_or_exit(length + 1));
        std::memcpy(name, token->value.literal.text + 1, length);
        name[length] = '\0';
        return name;
    }
    if (token->kind == CPP_LESS) {
        *angled = true;
        return join_angle_header_tokens(engine);
    }
    return nullptr;
}

}  // namespace

unsigned has_include_value(cpp_engine* engine, const ident_node* node, bool next)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const char* op_name = node_name(node);
    if (!engine->in_directive)
        cpp_report(engine, CPP_LEVEL_ERROR, "\"%s\" used outside of preprocessing directive", op_name);

    // The flag lets the lexer read <...> as one header name. It must cover the token after "(" as
    // well, and is cleared afterwards so that a later "<" is an operator again.
    in->state.angle_headers_ok = 1;
    const pp_token* token = next_operand_token(engine);
    const bool parenthesized = token->kind == CPP_OPEN_PAREN;
    if (parenthesized)
        token = next_operand_token(engine);
    else
        cpp_report(engine, CPP_LEVEL_ERROR, "missing '(' before \"%s\" operand", op_name);
    in->state.angle_headers_ok = 0;

    // In an unevaluated operand, such as the right side of 0 && ..., the name is still parsed but
    // no file is looked up, and the value stays 0.
    unsigned value = 0;
    bool angled = false;
    char* name = header_operand_name(engine, token, &angled);
    if (name == nullptr)
        cpp_report(engine, CPP_LEVEL_ERROR, "operator \"%s\" requires a header-name", op_name);
    else if (in->state.unevaluated_depth == 0)
        value = has_header(engine, name, angled, next ? INC_INCLUDE_NEXT : INC_INCLUDE);
    std::free(name);

    if (parenthesized && next_operand_token(engine)->kind != CPP_CLOSE_PAREN)
        cpp_report(engine, CPP_LEVEL_ERROR, "missing ')' after \"%s\" operand", op_name);
    return value;
}
