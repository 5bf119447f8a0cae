/*
 * Turns the operand at the current token into an integer: a number, a character constant, a name,
 * "defined" or an assertion. An operand that cannot be used is reported and mostly counts as 0, so
 * the parser can go on. Tokens come through a reader with a single held slot, which lets "defined"
 * return an end of line it ran into. Names also feed the engine's state: "defined" records the
 * guard macro candidate, and the warning for undefined names depends on the depth kept by the
 * condition parser.
 */
#include "expressions/operands.h"

#include "conditionals/conditionals.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/escapes.h"
#include "expressions/integer_ops.h"
#include "macros/macro_definition.h"
#include "preprocessor/macros.h"
#include "preprocessor/numbers.h"
#include "preprocessor/token_spelling.h"

namespace {

constexpr std::uint64_t CHAR_VALUE_BITS = 32;

pp_integer zero() { return {0, 0, false, false}; }

pp_integer number_operand(cpp_engine* engine, const pp_token* token, location_t location)
{
    const number_kind kind = cpp_number_kind(engine, token, nullptr, location);
    if (kind & NUM_USER_DEFINED)
        cpp_report(engine, CPP_LEVEL_ERROR, "user-defined literal in preprocessor expression");
    switch (kind & NUM_CATEGORY_MASK) {
    case NUM_INTEGER:
        // The kind is passed on to the conversion, so the spelling need not be classified again
        // here.
        if (!(kind & NUM_IMAGINARY))
            return cpp_number_value(engine, token, kind);
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "imaginary number in preprocessor expression");
        return zero();
    case NUM_FLOATING:
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "floating constant in preprocessor expression");
        return zero();
    default:
        return zero();  // already reported
    }
}

pp_integer character_operand(cpp_engine* engine, const pp_token* token)
{
    const counted_string spelling{token->value.literal.length, token->value.literal.text};
    unsigned characters_seen = 0;
    int is_unsigned = 0;
    const std::uint32_t code =
        cpp_interpret_char_constant(engine, &spelling, token->kind, &characters_seen, &is_unsigned);
    pp_integer value{0, code, is_unsigned != 0, false};
    // A signed constant with bit 31 set is negative and must be widened to the target precision.
    // The code 0xFFFFFFFF becomes all ones at precision 64, which is -1 and not 4294967295.
    if (!value.is_unsigned && (code >> (CHAR_VALUE_BITS - 1)))
        value = pp_trim(pp_integer_sign_extend(value, CHAR_VALUE_BITS), engine->options.precision);
    return value;
}

// The location returned belongs to the token returned, not to the padding before it.
const pp_token* read_past_padding(expression_reader* reader, location_t* location)
{
    const pp_token* token;
    do
        token = read_expression_token(reader, location);
    while (token->kind == CPP_PADDING);
    return token;
}

// "defined NAME" or "defined ( NAME )", read with expansion suspended.
pp_integer defined_operand(expression_reader* reader)
{
    cpp_engine* engine = reader->engine;
    cpp_engine_internals* in = cpp_internals(engine);
    // Kept so that a "defined" that came from a macro expansion, or whose tokens crossed into
    // another context, can be told apart below.
    const macro_context* context_at_start = in->context;
    // The operand must be read as a bare name: with X defined as 1, expansion would turn "defined
    // X" into "defined 1". This is a counter, so every path must reach the decrement at the end;
    // an error therefore must not return early.
    ++in->state.no_expansion;

    location_t location;
    const pp_token* token = read_past_padding(reader, &location);
    const bool parenthesized = token->kind == CPP_OPEN_PAREN;
    if (parenthesized)
        token = read_past_padding(reader, &location);

    ident_node* node = nullptr;
    if (token->kind == CPP_NAME) {
        node = token->value.ident.node;
        if (parenthesized) {
            location_t close_location;
            const pp_token* close = read_past_padding(reader, &close_location);
            if (close->kind != CPP_CLOSE_PAREN) {
                cpp_report(engine, CPP_LEVEL_ERROR, "missing ')' after \"defined\"");
                // The parser still has to see the end of the line to finish, so it is handed back
                // instead of being swallowed.
                if (close->kind == CPP_EOF)
                    give_back_expression_token(reader, close, close_location);
                // Without a node the operand is 0 and the guard candidate is left untouched.
                node = nullptr;
            }
        }
    } else {
        cpp_report(engine, CPP_LEVEL_ERROR, "operator \"defined\" requires an identifier");
        // In C++ a word such as "and" arrives as an operator, so the user is told why it is not
        // accepted as a name.
        if (token->flags & TF_NAMED_OP)
            cpp_report(engine, CPP_LEVEL_ERROR, "(\"%s\" is an alternative token for \"%s\" in C++)",
                       node_name(token->value.ident.node), cpp_token_kind_text(token->kind));
        if (token->kind == CPP_EOF)
            give_back_expression_token(reader, token, location);
    }

    pp_integer value = zero();
    if (node != nullptr) {
        if ((in->context != context_at_start || in->context != &in->base_context) &&
            engine->options.warn_defined_in_expansion)
            cpp_report_pedantic(engine, CPP_WARN_EXPANSION_TO_DEFINED, "this use of \"defined\" may not be portable");
        bool still_a_macro = true;
        // The notification runs at most until the name is marked as used, and before the macro
        // test, because its answer can rule the macro out.
        if (!node_has_flag(node, NF_USED))
            still_a_macro = _cpp_notify_macro_use(engine, node, location);
        // A name flagged NF_CONDITIONAL counts as not defined even though its node is a macro.
        value.low = still_a_macro && node_is_macro(node) && !node_has_flag(node, NF_CONDITIONAL);
        if (value.low != 0 && node_type(node) == NODE_USER_MACRO)
            node->value.macro->used = 1;
        // Set whether or not the name is a macro. A later "defined" replaces it, and the parser
        // discards it unless the whole expression has the guard form.
        in->guard_macro_if_not_defined = node;
    }
    --in->state.no_expansion;
    return value;
}

pp_integer name_operand(expression_reader* reader, const pp_token* token, location_t location)
{
    cpp_engine* engine = reader->engine;
    const cpp_engine_internals* in = cpp_internals(engine);
    ident_node* node = token->value.ident.node;
    // Comes first, since "defined" reads its own operand and must not be treated as an unknown
    // name.
    if (node == in->node_defined)
        return defined_operand(reader);
    if (engine->options.true_false_in_if && (node == in->node_true || node == in->node_false))
        return pp_from_bool(node == in->node_true);
    // Operands that are not evaluated stay silent: in "0 && X" the parser has raised the depth
    // before X is read.
    if (engine->options.warn_undefined_in_if && in->state.unevaluated_depth == 0)
        cpp_report_warning_with_line(engine, CPP_WARN_UNDEF, location, 0, "\"%s\" is not defined, evaluates to 0",
                                     node_name(node));
    return zero();
}

pp_integer assertion_operand(cpp_engine* engine)
{
    if (!engine->skipping) {
        if (engine->options.pedantic)
            cpp_report(engine, CPP_LEVEL_PEDWARN, "assertions are a TOV extension");
        else if (engine->options.warn_deprecated)
            cpp_report_warning(engine, CPP_WARN_DEPRECATED, "assertions are a deprecated extension");
    }
    // Starts at 0, so a read that stores no answer yields false.
    int answer = 0;
    test_assertion(engine, &answer);
    return pp_from_bool(answer != 0);
}

}  // namespace

const pp_token* read_expression_token(expression_reader* reader, location_t* location)
{
    // A held token goes out first, with the location it was read at, and the slot is emptied so
    // that it is delivered once.
    if (reader->held != nullptr) {
        const pp_token* token = reader->held;
        *location = reader->held_location;
        reader->held = nullptr;
        return token;
    }
    return cpp_next_token_with_location(reader->engine, location);
}

void give_back_expression_token(expression_reader* reader, const pp_token* token, location_t location)
{
    // There is one slot, so a second token given back before the next read would replace the
    // first.
    reader->held = token;
    reader->held_location = location;
}

// On entry the operand's first token has been read; "defined" reads the rest of its operand from
// the same reader, so the parser continues after it.
pp_integer evaluate_operand(expression_reader* reader, const pp_token* token, location_t location)
{
    switch (token->kind) {
    case CPP_NUMBER:
        return number_operand(reader->engine, token, location);
    case CPP_CHAR:
    case CPP_WCHAR:
    case CPP_CHAR16:
    case CPP_CHAR32:
    case CPP_UTF8CHAR:
        return character_operand(reader->engine, token);
    case CPP_NAME:
        return name_operand(reader, token, location);
    case CPP_HASH:
        return assertion_operand(reader->engine);
    default:
        return zero();
    }
}
