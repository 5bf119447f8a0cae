/*
 * Evaluates a controlling expression by operator precedence on a stack whose entries each hold an
 * operator and the value of the operand to its right. A binary operator therefore finds its left
 * operand in the entry below, and its result replaces that operand there. reduce_expression_stack
 * compares the incoming operator with the top through operator_table, lets one of the apply
 * functions compute the value, and pops until the top binds less tightly. The unevaluated depth in
 * the engine's state is shared by these steps: while it is not zero, division by zero and overflow
 * go unreported.
 */
#include "expressions/reduction.h"

#include "diagnostics/cpp_diagnostics.h"
#include "expressions/integer_ops.h"
#include "expressions/operator_table.h"
#include "preprocessor/token_spelling.h"

namespace {

const char* spelling_of(cpp_engine* engine, const expr_operator* entry)
{
    return reinterpret_cast<const char*>(cpp_token_text(engine, entry->token));
}

// Returned by reference because apply_logical and apply_conditional lower it. It is unsigned, so
// each decrement relies on an earlier matching increment; without one, 0 would wrap to a huge
// depth and silence later diagnostics.
std::uint32_t& unevaluated_depth(cpp_engine* engine) { return cpp_internals(engine)->state.unevaluated_depth; }

// Warns when exactly one operand is unsigned and the other is negative.
void check_promotion(cpp_engine* engine, const expr_operator* top)
{
    // For ":" these two are the branches of the conditional, not the condition, because the "?"
    // entry below holds the first branch.
    const pp_integer& left = top[-1].value;
    const pp_integer& right = top->value;
    if (left.is_unsigned == right.is_unsigned)
        return;
    const std::uint64_t precision = engine->options.precision;
    if (right.is_unsigned && pp_is_negative(left, precision))
        cpp_report_with_line(engine, CPP_LEVEL_WARNING, top[-1].location, 0,
                             "the left operand of \"%s\" changes sign when promoted", spelling_of(engine, top));
    else if (left.is_unsigned && pp_is_negative(right, precision))
        cpp_report_with_line(engine, CPP_LEVEL_WARNING, top->location, 0,
                             "the right operand of \"%s\" changes sign when promoted", spelling_of(engine, top));
}

pp_integer apply_unary(cpp_engine* engine, const expr_operator* top)
{
    const std::uint64_t precision = engine->options.precision;
    switch (top->op) {
    case EXPR_UNARY_PLUS: {
        if (engine->options.warn_traditional && unevaluated_depth(engine) == 0)
            cpp_report_warning(engine, CPP_WARN_TRADITIONAL, "traditional C rejects the unary plus operator");
        pp_integer value = top->value;
        // The reduction loop tests this flag after each operator, so an overflow left over from
        // the operand would be reported a second time.
        value.overflowed = false;
        return value;
    }
    case EXPR_UNARY_MINUS:
        return pp_negate(top->value, precision);
    case CPP_NOT:
        return pp_logical_not(top->value);
    // Only "~" is left here, as is_unary admits just the four unary codes.
    default:
        return pp_complement(top->value, precision);
    }
}

pp_integer apply_division(cpp_engine* engine, const expr_operator* top)
{
    const pp_integer& left = top[-1].value;
    const pp_integer& right = top->value;
    const std::uint64_t precision = engine->options.precision;
    if (pp_is_zero(right)) {
        // In "0 && 1 / 0" the division is still carried out on the stack, but its value cannot
        // matter, so no error is given.
        if (unevaluated_depth(engine) == 0)
            cpp_report_with_line(engine, CPP_LEVEL_ERROR, top->token->location, 0, "division by zero in #if");
        // Division by zero does not stop the evaluation: 7 / 0 yields 7, unsigned if either
        // operand is, and the remaining operators are still applied.
        pp_integer result = left;
        result.is_unsigned = left.is_unsigned || right.is_unsigned;
        result.overflowed = false;
        return result;
    }
    return top->op == CPP_DIV ? pp_divide(left, right, precision) : pp_remainder(left, right, precision);
}

pp_integer apply_comma(cpp_engine* engine, const expr_operator* top)
{
    const cpp_option_set& options = engine->options;
    // With C99 the comma is reported only where it is evaluated; before C99 it is reported in
    // unevaluated parts too.
    if (options.pedantic && (!options.is_c99 || unevaluated_depth(engine) == 0))
        cpp_report_pedantic(engine, CPP_WARN_PEDANTIC, "comma operator in operand of #if");
    return top->value;
}

pp_integer apply_binary(cpp_engine* engine, const expr_operator* top)
{
    const pp_integer& left = top[-1].value;
    const pp_integer& right = top->value;
    const std::uint64_t precision = engine->options.precision;
    switch (top->op) {
    case CPP_PLUS:
        return pp_add(left, right, precision);
    case CPP_MINUS:
        return pp_subtract(left, right, precision);
    case CPP_MULT:
        return pp_multiply(left, right, precision);
    case CPP_DIV:
    case CPP_MOD:
        return apply_division(engine, top);
    case CPP_LSHIFT:
        return pp_shift_left(left, right, precision);
    case CPP_RSHIFT:
        return pp_shift_right(left, right, precision);
    case CPP_LESS:
        return pp_compare(left, right, pp_comparison::less, precision);
    case CPP_GREATER:
        return pp_compare(left, right, pp_comparison::greater, precision);
    case CPP_LESS_EQ:
        return pp_compare(left, right, pp_comparison::less_equal, precision);
    case CPP_GREATER_EQ:
        return pp_compare(left, right, pp_comparison::greater_equal, precision);
    case CPP_EQ_EQ:
        return pp_compare(left, right, pp_comparison::equal, precision);
    case CPP_NOT_EQ:
        return pp_compare(left, right, pp_comparison::not_equal, precision);
    case CPP_AND:
        return pp_bitwise(left, right, pp_bitwise_op::and_op);
    case CPP_OR:
        return pp_bitwise(left, right, pp_bitwise_op::or_op);
    case CPP_XOR:
        return pp_bitwise(left, right, pp_bitwise_op::xor_op);
    // Only "," arrives here: the logical, conditional and parenthesis codes have their own cases
    // in the caller, and ")" and the end have priority 0, so they are never applied.
    default:
        return apply_comma(engine, top);
    }
}

bool is_unary(int op) { return op == EXPR_UNARY_PLUS || op == EXPR_UNARY_MINUS || op == CPP_NOT || op == CPP_COMPL; }

// "||" and "&&": both operands are known; the left one may have decided.
expr_operator* apply_logical(cpp_engine* engine, expr_operator* top)
{
    const bool is_or = top->op == CPP_OR_OR;
    // After the step down, top is the left operand's entry; the popped entry stays readable as
    // top[1].
    --top;
    const bool left = !pp_is_zero(top->value);
    const bool right = !pp_is_zero(top[1].value);
    // A true left side of "||" or a false left side of "&&" decided the result, so the right side
    // was unevaluated and that state ends here.
    if (left == is_or)
        --unevaluated_depth(engine);
    top->value = pp_from_bool(is_or ? left || right : left && right);
    return top;
}

// The ":" of "?:": the condition is two entries down.
expr_operator* apply_conditional(cpp_engine* engine, expr_operator* top)
{
    // For "c ? a : b" the three entries now hold c in top[0], a in top[1] (the "?" entry) and b in
    // top[2] (the ":" entry).
    top -= 2;
    const pp_integer& taken = top[1].value;
    const pp_integer& other = top[2].value;
    const bool unsigned_result = taken.is_unsigned || other.is_unsigned;
    if (!pp_is_zero(top->value)) {
        // With a true condition the branch after ":" was the unevaluated one, and it ends here.
        --unevaluated_depth(engine);
        top->value = taken;
    } else {
        top->value = other;
    }
    // Both branches decide the type, whichever is chosen: "1 ? -1 : 0u" is unsigned.
    top->value.is_unsigned = unsigned_result;
    return top;
}

}  // namespace

// For "1 + 2 * 3" the entries hold 1, "+" with 2 and "*" with 3. At the end of the expression "*"
// turns the 2 into 6, then "+" turns the 1 into 7. The incoming operator is not pushed here; the
// caller gets the entry it belongs above.
expr_operator* reduce_expression_stack(cpp_engine* engine, expr_operator* top, int incoming)
{
    // Checked before top->op is used as an index into operator_table.
    if (top->op <= CPP_EQ || top->op >= EXPR_OPERATOR_CODES) {
        cpp_report(engine, CPP_LEVEL_INTERNAL, "impossible operator '%u'", static_cast<unsigned>(top->op));
        return nullptr;
    }
    // "(" begins an operand, so nothing to its left can be applied yet. Its priority of 1 would
    // otherwise make "2 * (3 + 4)" apply "*" before the parenthesis is read.
    if (incoming == CPP_OPEN_PAREN)
        return top;

    const operator_traits& traits = operator_table[incoming];
    // An incoming "-" counts as 13 against a "-" of 14 on the stack, so "5 - 2 - 1" groups from
    // the left. "?" has no such flag: it counts as 4 against a ":" of 4, which stays, so
    // conditionals group from the right.
    const int priority = traits.priority - ((traits.flags & OP_LEFT_ASSOCIATIVE) ? 1 : 0);
    while (priority < operator_table[top->op].priority) {
        if (engine->options.warn_sign_change && (operator_table[top->op].flags & OP_CHECK_PROMOTION))
            check_promotion(engine, top);
        switch (top->op) {
        case CPP_OR_OR:
        case CPP_AND_AND:
            top = apply_logical(engine, top);
            continue;
        case CPP_COLON:
            top = apply_conditional(engine, top);
            continue;
        case CPP_QUERY:
            // "," and ":" count as 3 and so reach a "?" of 4, but both may follow the first
            // branch; the "?" has to stay until its ":" is applied.
            if (incoming == CPP_COMMA || incoming == CPP_COLON)
                return top;
            cpp_report(engine, CPP_LEVEL_ERROR, "'?' without following ':'");
            return nullptr;
        case CPP_OPEN_PAREN:
            // Only an incoming operator of priority 0 gets below "(", so anything but ")" here
            // means the expression ended too early.
            if (incoming != CPP_CLOSE_PAREN) {
                cpp_report_with_line(engine, CPP_LEVEL_ERROR, top->token->location, 0, "missing ')' in expression");
                return nullptr;
            }
            // The parenthesised value becomes the right operand of the entry below "(". Returning
            // at once keeps the operators outside the parentheses for the next incoming operator.
            --top;
            top->value = top[1].value;
            top->location = top[1].location;
            return top;
        default:
            // One store serves both kinds: a binary result replaces its left operand, while a
            // unary result becomes the operand of the entry below, which had none yet.
            top[-1].value = is_unary(top->op) ? apply_unary(engine, top) : apply_binary(engine, top);
            top[-1].location = top->location;
            --top;
            if (top->value.overflowed && unevaluated_depth(engine) == 0)
                cpp_report(engine, CPP_LEVEL_PEDWARN, "integer overflow in preprocessor expression");
        }
    }

    // A matching "(" would have returned from inside the loop, so the stack has none for this ")".
    if (incoming == CPP_CLOSE_PAREN) {
        cpp_report(engine, CPP_LEVEL_ERROR, "missing '(' in expression");
        return nullptr;
    }
    return top;
}
