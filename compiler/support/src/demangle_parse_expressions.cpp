// Parsing of expressions, operators and literals.

#include <climits>

#include "support/char_classes.h"
#include "support/demangle.h"

namespace {

// Reads an expression by the one or two letters at the cursor and builds its tree.
// parse_expression marks the state as inside an expression and calls parse_expression_inner, which
// handles the special forms itself and leaves the rest to parse_operator_expression. That function
// reads an operator, takes the operand count from it and picks the unary, binary or ternary
// reader, which in turn call back into parse_expression_inner. A failure is a null that passes up
// through make_node; the cursor is not moved back.
bool is_named_cast(const demangle_node* op)
{
    return is_operator_code(op, "sc") || is_operator_code(op, "dc") || is_operator_code(op, "cc") ||
           is_operator_code(op, "rc");
}

demangle_node* parse_expression_inner(demangle_parse_state* state);

demangle_node* with_template_args(demangle_parse_state* state, demangle_node* name)
{
    if (!name || parse_peek(state) != 'I')
        return name;
    return make_node(state, DN_TEMPLATE, name, parse_template_args(state));
}

// sr: the current form reads a prefix, the older one a type.
demangle_node* parse_unresolved_name(demangle_parse_state* state)
{
    parse_advance(state, 2);
    const char c = parse_peek(state);
    demangle_node* qualifier = nullptr;
    // The listed characters can begin an unqualified name; others, such as S or T, go to
    // parse_type. Since -1 is also nonzero, further sr names in the same pass keep the current
    // form.
    if (state->unresolved_mode != 0 && (is_digit_char(c) || is_lower_letter(c) || c == 'C' || c == 'U' || c == 'L')) {
        state->unresolved_mode = -1;
        // Passing false keeps the qualifier's parts out of the substitution table. parse_prefix
        // succeeds just when an E is next, and that E is consumed below.
        qualifier = parse_prefix(state, false);
        parse_accept(state, 'E');
    } else {
        qualifier = parse_type(state);
    }
    if (!qualifier)
        return nullptr;
    return with_template_args(state, parse_unqualified_name(state, qualifier, nullptr));
}

// fpT, fp <cv> [<number>] _, or a parameter of an enclosing function's
// declarator: fL <level> p <cv> [<number>] _ (the level is not kept).
demangle_node* parse_function_param(demangle_parse_state* state)
{
    const bool outer_level = parse_peek_next(state) == 'L';
    parse_advance(state, 2);
    if (outer_level && (parse_number(state) < 0 || !parse_accept(state, 'p')))
        return nullptr;
    int index = 0;
    if (outer_level || !parse_accept(state, 'T')) {
        // Qualifiers of the parameter are skipped and not stored in the node.
        while (parse_peek(state) == 'r' || parse_peek(state) == 'V' || parse_peek(state) == 'K')
            parse_advance(state, 1);
        index = parse_compact_number(state);
        // INT_MAX is refused because the increment below would overflow.
        if (index < 0 || index == INT_MAX)
            return nullptr;
        ++index;
    }
    demangle_node* node = take_pool_node(state, DN_FUNCTION_PARAM);
    if (node)
        node->u.number = index;
    return node;
}

demangle_node* parse_unary(demangle_parse_state* state, demangle_node* op)
{
    const bool is_operator = op->kind == DN_OPERATOR;
    bool postfix = false;
    // The prefix forms are written pp_ and mm_; without the underscore the operator is postfix.
    if (is_operator && (is_operator_code(op, "pp") || is_operator_code(op, "mm")))
        postfix = !parse_accept(state, '_');
    demangle_node* operand = nullptr;
    // A cast followed by _ takes a list of expressions up to E, which may be empty; otherwise it
    // takes a single expression.
    if (op->kind == DN_CAST && parse_accept(state, '_'))
        operand = parse_expression_list(state, 'E');
    else if (is_operator && is_operator_code(op, "sP"))
        operand = parse_template_args_to_end(state);
    else
        operand = parse_expression_inner(state);
    // A postfix operator is marked by a pair that holds the same operand twice, so the tree shares
    // that node and is not a strict tree at this point.
    if (postfix)
        operand = make_node(state, DN_OPERAND_PAIR, operand, operand);
    return make_node(state, DN_UNARY, op, operand);
}

demangle_node* parse_binary(demangle_parse_state* state, demangle_node* op)
{
    if (op->kind != DN_OPERATOR)
        return nullptr;
    // What stands on the left depends on the operator: a type for the named casts, the folded
    // operator for codes starting with f, a member name for di, and an expression otherwise.
    demangle_node* left = nullptr;
    if (is_named_cast(op))
        left = parse_type(state);
    else if (op->u.op->code[0] == 'f')
        left = parse_operator_name(state);
    else if (is_operator_code(op, "di"))
        left = parse_unqualified_name(state, nullptr, nullptr);
    else
        left = parse_expression_inner(state);
    if (!left)
        return nullptr;
    demangle_node* right = nullptr;
    // The callee is followed by its arguments up to E. A call without arguments still gets an
    // empty list node, which the operand pair needs as its right child.
    if (is_operator_code(op, "cl")) {
        right = parse_expression_list(state, 'E');
    } else if (is_operator_code(op, "dt") || is_operator_code(op, "pt")) {
        const char c = parse_peek(state);
        const char next = parse_peek_next(state);
        // A member is normally an unqualified name. These three starts are read as expressions
        // instead; L has to be tested here because it could also begin an unqualified name.
        if ((c == 'g' && next == 's') || (c == 's' && next == 'r') || c == 'L')
            right = parse_expression_inner(state);
        else
            right = with_template_args(state, parse_unqualified_name(state, nullptr, nullptr));
    } else {
        right = parse_expression_inner(state);
    }
    // A binary node has two child slots and needs three parts, so the operands are joined in a
    // pair. A null right operand makes the pair null, and with it the result.
    return make_node(state, DN_BINARY, op, make_node(state, DN_OPERAND_PAIR, left, right));
}

// nw and na: expression list up to _, the type, then E (no initializer),
// pi expression list E, or il braced list.
bool parse_new_expression(demangle_parse_state* state, demangle_node** placement, demangle_node** type,
                          demangle_node** initializer)
{
    *placement = parse_expression_list(state, '_');
    *type = parse_type(state);
    // The list node exists even when there are no placement arguments, so a null here means a
    // failed parse.
    if (!*placement || !*type)
        return false;
    // nw_iE ends here: an empty placement list, type i, and an initializer left null.
    if (parse_accept(state, 'E'))
        return true;
    // pi is skipped before its list is read, while il is left in place because
    // parse_expression_inner recognises it.
    if (parse_peek(state) == 'p' && parse_peek_next(state) == 'i') {
        parse_advance(state, 2);
        *initializer = parse_expression_list(state, 'E');
    } else if (parse_peek(state) == 'i' && parse_peek_next(state) == 'l') {
        *initializer = parse_expression_inner(state);
    }
    // Relies on the caller passing in a null initializer; a value left there from before would
    // hide a missing one.
    return *initializer != nullptr;
}

demangle_node* parse_ternary(demangle_parse_state* state, demangle_node* op)
{
    if (op->kind != DN_OPERATOR)
        return nullptr;
    demangle_node* first = nullptr;
    demangle_node* second = nullptr;
    demangle_node* third = nullptr;
    if (is_operator_code(op, "qu") || is_operator_code(op, "dX")) {
        first = parse_expression_inner(state);
        second = parse_expression_inner(state);
        third = parse_expression_inner(state);
        // Has to be tested here: DN_TERNARY_SECOND accepts a null right child for the sake of nw
        // and na, so make_node would not notice a missing third operand. The first two are covered
        // by make_node.
        if (!third)
            return nullptr;
    } else if (op->u.op->code[0] == 'f') {
        // A fold with a start value: the folded operator, then its two expressions.
        first = parse_operator_name(state);
        second = parse_expression_inner(state);
        third = parse_expression_inner(state);
        if (!third)
            return nullptr;
    } else if (is_operator_code(op, "nw") || is_operator_code(op, "na")) {
        if (!parse_new_expression(state, &first, &second, &third))
            return nullptr;
    } else {
        return nullptr;
    }
    // Two nested pairs carry the three operands: first on the left, then second and third below
    // it.
    return make_node(state, DN_TERNARY, op,
                     make_node(state, DN_TERNARY_FIRST, first, make_node(state, DN_TERNARY_SECOND, second, third)));
}

demangle_node* parse_operator_expression(demangle_parse_state* state)
{
    demangle_node* op = parse_operator_name(state);
    if (!op)
        return nullptr;
    // sizeof and alignof of a type: the type is a substitution candidate.
    if (is_operator_code(op, "st") || is_operator_code(op, "at"))
        return make_node(state, DN_UNARY, op, parse_type(state));
    int operands = 0;
    switch (op->kind) {
    case DN_OPERATOR:
        operands = op->u.op->operand_count;
        break;
    case DN_VENDOR_OPERATOR:
        operands = op->u.vendor_operator.operand_count;
        break;
    case DN_CAST:
        operands = 1;
        break;
    default:
        return nullptr;
    }
    // parse_binary and parse_ternary read the operator's table row, which a vendor operator does
    // not have.
    if (op->kind == DN_VENDOR_OPERATOR && operands > 1)
        return nullptr;
    switch (operands) {
    case 0:
        return make_node(state, DN_NULLARY, op, nullptr);
    case 1:
        return parse_unary(state, op);
    case 2:
        return parse_binary(state, op);
    case 3:
        return parse_ternary(state, op);
    default:
        return nullptr;
    }
}

demangle_node* parse_expression_inner(demangle_parse_state* state)
{
    // Expressions nest through this function, so the guard bounds the depth of the recursion; once
    // it refuses, the whole expression fails.
    const parse_recursion_guard guard(state);
    if (!guard.entered())
        return nullptr;
    const char c = parse_peek(state);
    const char next = parse_peek_next(state);
    if (c == 'L')
        return parse_literal(state);
    if (c == 'T')
        return parse_template_param(state);
    if (c == 's' && next == 'r')
        return parse_unresolved_name(state);
    if (c == 's' && next == 'p') {
        parse_advance(state, 2);
        return make_node(state, DN_PACK_EXPANSION, parse_expression_inner(state), nullptr);
    }
    // fL also starts a fold operator. A digit after it means a parameter level, as in fL0p_;
    // anything else falls through to the operator table. The lookahead tests against the end
    // before reading the third character.
    if (c == 'f' &&
        (next == 'p' || (next == 'L' && is_digit_char(state->cursor + 2 < state->end ? state->cursor[2] : '\0'))))
        return parse_function_param(state);
    if (const operator_info* row = find_keyword_operator(c, next)) {
        parse_advance(state, 2);
        demangle_node* op = take_pool_node(state, DN_OPERATOR);
        if (!op)
            return nullptr;
        op->u.op = row;
        // A second letter i says that the operand is a type; otherwise it is an expression.
        return make_node(state, DN_UNARY, op, next == 'i' ? parse_type(state) : parse_expression_inner(state));
    }
    // on is skipped first, and the operator name behind it is then read as an unqualified name.
    if (is_digit_char(c) || (c == 'o' && next == 'n')) {
        if (c == 'o')
            parse_advance(state, 2);
        return with_template_args(state, parse_unqualified_name(state, nullptr, nullptr));
    }
    if ((c == 'i' || c == 't') && next == 'l') {
        parse_advance(state, 2);
        demangle_node* type = nullptr;
        if (c == 't') {
            type = parse_type(state);
            // Needed because a list node is valid without a type: a failed type would otherwise
            // pass as the untyped il form.
            if (!type)
                return nullptr;
        }
        return make_node(state, DN_INITIALIZER_LIST, type, parse_expression_list(state, 'E'));
    }
    if (c == 'u') {
        parse_advance(state, 1);
        demangle_node* name = parse_source_name(state);
        if (!name)
            return nullptr;
        return make_node(state, DN_VENDOR_EXPRESSION, name, parse_template_args_to_end(state));
    }
    // What is left must begin with an operator code; an unknown one yields null there.
    return parse_operator_expression(state);
}

}  // namespace

// The flag makes parse_operator_name read cv as a cast and not as a conversion function. The old
// value is put back, since expressions can occur within names and types that are themselves
// outside or inside an expression.
demangle_node* parse_expression(demangle_parse_state* state)
{
    const bool was_expression = state->in_expression;
    state->in_expression = true;
    demangle_node* node = parse_expression_inner(state);
    state->in_expression = was_expression;
    return node;
}

// Null means failure, while an empty list is a node with two null children. Items are read until
// the terminator; at the end of the input an item fails to parse, which ends the loop.
demangle_node* parse_expression_list(demangle_parse_state* state, char terminator)
{
    if (parse_accept(state, terminator))
        return make_node(state, DN_ARGUMENT_LIST, nullptr, nullptr);
    demangle_node* list = nullptr;
    // Points at the link to fill next, so items are appended in input order without walking the
    // list.
    demangle_node** tail = &list;
    do {
        demangle_node* arg = parse_expression(state);
        if (!arg)
            return nullptr;
        *tail = make_node(state, DN_ARGUMENT_LIST, arg, nullptr);
        if (!*tail)
            return nullptr;
        tail = &(*tail)->u.pair.right;
    } while (!parse_accept(state, terminator));
    return list;
}

// Consumes two characters before it knows whether they form an operator. It returns one of three
// kinds besides null: a table operator, a vendor operator, or a cast or conversion.
demangle_node* parse_operator_name(demangle_parse_state* state)
{
    const char first = parse_peek(state);
    const char second = parse_peek_next(state);
    parse_advance(state, 2);
    // The digit is the operand count and a length-prefixed name follows: v23foo is an operator foo
    // with two operands.
    if (first == 'v' && is_digit_char(second)) {
        demangle_node* name = parse_source_name(state);
        if (!name)
            return nullptr;
        demangle_node* node = take_pool_node(state, DN_VENDOR_OPERATOR);
        if (node && !fill_vendor_operator_node(node, second - '0', name))
            return nullptr;
        return node;
    }
    if (first == 'c' && second == 'v') {
        const bool was_conversion = state->in_conversion;
        // The flag covers the parse of the type and is read again afterwards to pick the node
        // kind. That works because a cv nested in the type restores it before returning.
        state->in_conversion = !state->in_expression;
        demangle_node* type = parse_type(state);
        demangle_node* node = make_node(state, state->in_conversion ? DN_CONVERSION : DN_CAST, type, nullptr);
        state->in_conversion = was_conversion;
        return node;
    }
    const operator_info* row = find_operator(first, second);
    if (!row)
        return nullptr;
    demangle_node* node = take_pool_node(state, DN_OPERATOR);
    if (node)
        node->u.op = row;
    return node;
}

demangle_node* parse_literal(demangle_parse_state* state)
{
    if (!parse_accept(state, 'L'))
        return nullptr;
    demangle_node* result = nullptr;
    // Passing false makes the leading underscore optional, so both L_Z and LZ introduce the name
    // of an entity.
    if (parse_peek(state) == '_' || parse_peek(state) == 'Z') {
        result = parse_mangled_name(state, false);
    } else {
        demangle_node* type = parse_type(state);
        if (!type)
            return nullptr;
        // A null pointer literal may have no value: LDnE is returned as the bare type. E is
        // already consumed, hence the return from here.
        if (type->kind == DN_BUILTIN_TYPE && type->u.builtin == &demangle_builtin_types[BUILTIN_ROW_NULLPTR] &&
            parse_accept(state, 'E'))
            return type;
        // Lin5E becomes a negative literal of type i with the text 5; the n is recorded in the
        // kind and is not part of the text.
        const demangle_node_kind kind = parse_accept(state, 'n') ? DN_NEGATIVE_LITERAL : DN_LITERAL;
        const char* text = state->cursor;
        // The value is kept as text up to E and not converted. An empty value gives no name node
        // and so no literal.
        while (parse_peek(state) != 'E') {
            if (parse_peek(state) == '\0')
                return nullptr;
            parse_advance(state, 1);
        }
        result = make_node(state, kind, type, make_name_node(state, text, static_cast<int>(state->cursor - text)));
    }
    if (!result || !parse_accept(state, 'E'))
        return nullptr;
    return result;
}
