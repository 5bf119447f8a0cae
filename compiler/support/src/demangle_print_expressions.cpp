// Printing of expressions: operators, casts, folds, element initializers
// and literals.

#include "support/demangle.h"

namespace {

bool is_element_init_operator(const demangle_node* op)
{
    return is_operator_code(op, "di") || is_operator_code(op, "dx") || is_operator_code(op, "dX");
}

// Lets print_element_init spot a value that is itself a designator, so that chained designators
// share one '='. A null node gives false.
bool is_element_init(const demangle_node* node)
{
    return node && (node->kind == DN_BINARY || node->kind == DN_TERNARY) &&
           is_element_init_operator(demangle_left(node));
}

// The first operand of a fold is the folded operator itself. A binary node pairs it with the pack;
// a ternary one carries two more operands in DN_TERNARY_SECOND, which are split below. With '+'
// the texts are "(...+xs)" for fl, "(xs+...)" for fr and "(a+...+b)" for fL and fR.
void print_fold_expression(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* operands = demangle_right(node);
    demangle_node* op = demangle_left(operands);
    demangle_node* first = demangle_right(operands);
    demangle_node* second = nullptr;
    if (first && first->kind == DN_TERNARY_SECOND) {
        second = demangle_right(first);
        first = demangle_left(first);
    }
    // Index -1 makes print_template_param hand over a whole pack instead of one element, since a
    // fold spans the complete pack even inside an expansion. The old index is put back at the end
    // so that the surrounding expansion goes on with its own element.
    const int held = ps->pack_index;
    ps->pack_index = -1;
    switch (demangle_left(node)->u.op->code[1]) {
    case 'l':
        emit_string(ps, "(...");
        print_expr_operator(ps, options, op);
        print_subexpression(ps, options, first);
        emit_char(ps, ')');
        break;
    case 'r':
        emit_char(ps, '(');
        print_subexpression(ps, options, first);
        print_expr_operator(ps, options, op);
        emit_string(ps, "...)");
        break;
    default:
        emit_char(ps, '(');
        print_subexpression(ps, options, first);
        print_expr_operator(ps, options, op);
        emit_string(ps, "...");
        print_expr_operator(ps, options, op);
        print_subexpression(ps, options, second);
        emit_char(ps, ')');
        break;
    }
    ps->pack_index = held;
}

// Writes ".field=value", "[index]=value" or "[low ... high]=value". For di and dx the operands are
// designator and value; for dX the second slot holds a further pair of range end and value.
void print_element_init(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    const char which = demangle_left(node)->u.op->code[1];
    demangle_node* operands = demangle_right(node);
    demangle_node* designator = demangle_left(operands);
    demangle_node* value = demangle_right(operands);
    emit_char(ps, which == 'i' ? '.' : '[');
    print_node(ps, options, designator);
    if (which == 'X') {
        emit_string(ps, " ... ");
        if (!value) {
            ps->error = true;
            return;
        }
        print_node(ps, options, demangle_left(value));
        value = demangle_right(value);
    }
    if (which != 'i')
        emit_char(ps, ']');
    // A nested designator follows without '=': for ".a.b=x" the outer call prints ".a" and the
    // inner one ".b=x".
    if (is_element_init(value)) {
        print_node(ps, options, value);
        return;
    }
    emit_char(ps, '=');
    print_subexpression(ps, options, value);
}

// In the operator tables the first letter 'f' belongs to the four fold codes alone, so one letter
// decides. A new operator starting with 'f' would be taken for a fold.
bool is_fold_operator(const demangle_node* op) { return op && op->kind == DN_OPERATOR && op->u.op->code[0] == 'f'; }

// Folds and element initializers share the binary and ternary forms.
bool print_fold_or_element_init(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* op = demangle_left(node);
    if (is_fold_operator(op)) {
        print_fold_expression(ps, options, node);
        return true;
    }
    if (is_element_init_operator(op)) {
        print_element_init(ps, options, node);
        return true;
    }
    return false;
}

}  // namespace

// Parenthesizes all but the simple kinds, so nested operators keep their grouping without a
// precedence table: a sum multiplied by c comes out as "(a+b)*c". A missing operand is reported
// through ps->error.
void print_subexpression(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    if (!node) {
        ps->error = true;
        return;
    }
    const bool simple = node->kind == DN_NAME || node->kind == DN_QUALIFIED_NAME || node->kind == DN_INITIALIZER_LIST ||
                        node->kind == DN_FUNCTION_PARAM;
    if (!simple)
        emit_char(ps, '(');
    print_node(ps, options, node);
    if (!simple)
        emit_char(ps, ')');
}

void print_expr_operator(demangle_print_state* ps, unsigned options, demangle_node* op)
{
    if (op && op->kind == DN_OPERATOR) {
        emit_text(ps, op->u.op->text, static_cast<std::size_t>(op->u.op->length));
        return;
    }
    print_node(ps, options, op);
}

void print_unary(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* op = demangle_left(node);
    demangle_node* operand = demangle_right(node);
    // For the address of a member function the typed name is reduced to its qualified name. That
    // drops the parameter list and, a qualified name being simple, the parentheses as well:
    // "&A::f".
    if (is_operator_code(op, "ad") && operand->kind == DN_TYPED_NAME &&
        demangle_left(operand)->kind == DN_QUALIFIED_NAME && demangle_right(operand)->kind == DN_FUNCTION_TYPE)
        operand = demangle_left(operand);
    // An operand pair under a unary operator marks the postfix form, as in "x++". The prefix form
    // has a plain operand and goes on below.
    if (op->kind == DN_OPERATOR && operand->kind == DN_OPERAND_PAIR) {
        print_subexpression(ps, options, demangle_left(operand));
        print_expr_operator(ps, options, op);
        return;
    }
    // Both sizeof... forms are replaced by the computed count, so they return before any operator
    // text is emitted. If no pack is found, sZ prints 0.
    if (is_operator_code(op, "sZ")) {
        emit_number(ps, pack_length(find_pack(ps, operand)));
        return;
    }
    if (is_operator_code(op, "sP")) {
        emit_number(ps, arguments_length(ps, operand));
        return;
    }
    if (op->kind == DN_CAST) {
        emit_char(ps, '(');
        print_node(ps, options, demangle_left(op));
        emit_char(ps, ')');
    } else {
        print_expr_operator(ps, options, op);
    }
    // "::" joins its operand directly. The keyword operators in the next branch need parentheses
    // even around a plain name, which print_subexpression would leave bare: "sizeof (x)".
    if (is_operator_code(op, "gs")) {
        print_node(ps, options, operand);
    } else if (is_operator_code(op, "st") || is_operator_code(op, "at") || is_operator_code(op, "ti") ||
               is_operator_code(op, "te") || is_operator_code(op, "nx")) {
        emit_char(ps, '(');
        print_node(ps, options, operand);
        emit_char(ps, ')');
    } else {
        print_subexpression(ps, options, operand);
    }
}

void print_binary(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* op = demangle_left(node);
    demangle_node* operands = demangle_right(node);
    if (operands->kind != DN_OPERAND_PAIR || op->kind != DN_OPERATOR) {
        ps->error = true;
        return;
    }
    if (is_operator_code(op, "sc") || is_operator_code(op, "dc") || is_operator_code(op, "cc") ||
        is_operator_code(op, "rc")) {
        print_expr_operator(ps, options, op);
        emit_char(ps, '<');
        print_node(ps, options, demangle_left(operands));
        emit_string(ps, ">(");
        print_node(ps, options, demangle_right(operands));
        emit_char(ps, ')');
        return;
    }
    if (print_fold_or_element_init(ps, options, node))
        return;
    // A bare '>' could be read as the end of an enclosing template argument list, so the whole
    // comparison is wrapped: "(a>b)". The length test keeps ">=" and ">>" out.
    const bool greater = op->u.op->length == 1 && op->u.op->text[0] == '>';
    const bool call = is_operator_code(op, "cl");
    if (greater)
        emit_char(ps, '(');
    demangle_node* left = demangle_left(operands);
    // The callee is printed by name alone; its typed name would put the parameter types in front
    // of the actual arguments. Calling f(int) with x gives "f(x)".
    if (call && left && left->kind == DN_TYPED_NAME) {
        if (demangle_right(left)->kind != DN_FUNCTION_TYPE)
            ps->error = true;
        print_subexpression(ps, options, demangle_left(left));
    } else {
        print_subexpression(ps, options, left);
    }
    if (is_operator_code(op, "ix")) {
        emit_char(ps, '[');
        print_node(ps, options, demangle_right(operands));
        emit_char(ps, ']');
    } else {
        // A member named by its external name (pt or dt with L_Z...E) prints
        // whole, its parameter list included, like any member name.
        demangle_node* right = demangle_right(operands);
        const bool member_access = is_operator_code(op, "dt") || is_operator_code(op, "pt");
        // The table text of cl is "()", which would land between callee and arguments. The
        // parentheses of a call come from print_subexpression around the argument list.
        if (!call)
            print_expr_operator(ps, options, op);
        if (member_access && right && right->kind == DN_TYPED_NAME)
            print_node(ps, options, right);
        else
            print_subexpression(ps, options, right);
    }
    if (greater)
        emit_char(ps, ')');
}

void print_ternary(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* op = demangle_left(node);
    demangle_node* first_pair = demangle_right(node);
    // The three operands hang in two linked nodes, so both kinds are verified before the operands
    // are read.
    if (op->kind != DN_OPERATOR || first_pair->kind != DN_TERNARY_FIRST || !demangle_right(first_pair) ||
        demangle_right(first_pair)->kind != DN_TERNARY_SECOND) {
        ps->error = true;
        return;
    }
    if (print_fold_or_element_init(ps, options, node))
        return;
    demangle_node* first = demangle_left(first_pair);
    demangle_node* second = demangle_left(demangle_right(first_pair));
    demangle_node* third = demangle_right(demangle_right(first_pair));
    if (is_operator_code(op, "qu")) {
        print_subexpression(ps, options, first);
        print_expr_operator(ps, options, op);
        print_subexpression(ps, options, second);
        emit_string(ps, " : ");
        print_subexpression(ps, options, third);
        return;
    }
    emit_string(ps, is_operator_code(op, "na") ? "new[] " : "new ");
    // Placement arguments are optional, and a list without a left child counts as empty. With all
    // parts present the result reads "new (p) T(x)".
    if (first && demangle_left(first)) {
        print_subexpression(ps, options, first);
        emit_char(ps, ' ');
    }
    print_node(ps, options, second);
    if (third)
        print_subexpression(ps, options, third);
}

void print_literal(demangle_print_state* ps, unsigned options, demangle_node* node)
{
    demangle_node* type = demangle_left(node);
    demangle_node* value = demangle_right(node);
    const bool negative = node->kind == DN_NEGATIVE_LITERAL;
    literal_style style = LITERAL_DEFAULT;
    if (type->kind == DN_BUILTIN_TYPE) {
        style = type->u.builtin->style;
        // Indexed by the style value itself, so the entries must keep the order of the
        // literal_style enumerators. An unsigned long 5 becomes "5ul".
        static constexpr const char* kSuffixes[] = {"", "", "u", "l", "ul", "ll", "ull"};
        if (style >= LITERAL_INT && style <= LITERAL_UNSIGNED_LONG_LONG && value->kind == DN_NAME) {
            if (negative)
                emit_char(ps, '-');
            print_node(ps, options, value);
            emit_string(ps, kSuffixes[style]);
            return;
        }
        // Other bool values fall through to the cast form, such as "(bool)2".
        if (style == LITERAL_BOOL && !negative && value->kind == DN_NAME && value->u.name.length == 1 &&
            (value->u.name.text[0] == '0' || value->u.name.text[0] == '1')) {
            emit_string(ps, value->u.name.text[0] == '1' ? "true" : "false");
            return;
        }
    }
    emit_char(ps, '(');
    print_node(ps, options, type);
    emit_char(ps, ')');
    if (negative)
        emit_char(ps, '-');
    // Brackets set off the digits of a floating value, which are printed as the node holds them.
    // The sign stays outside.
    if (style == LITERAL_FLOAT)
        emit_char(ps, '[');
    print_node(ps, options, value);
    if (style == LITERAL_FLOAT)
        emit_char(ps, ']');
}
