/*
 * Evaluates the controlling expression of a conditional directive by operator precedence, in one
 * pass and without a tree. An operand's value goes into the top stack entry; an operator first has
 * the entries before it reduced and is then pushed with an empty value of its own. The end of the
 * line acts as the last operator and must leave just the bottom entry, whose value is the answer.
 * The depth of unevaluated operands and the guard macro candidate live in the engine, where
 * operand evaluation uses them too, so a run resets both before it reads.
 */
#include "diagnostics/cpp_diagnostics.h"
#include "expressions/expressions.h"
#include "expressions/integer_ops.h"
#include "expressions/operands.h"
#include "expressions/operator_table.h"
#include "expressions/reduction.h"
#include "preprocessor/token_spelling.h"

namespace {

const char* token_spelling(cpp_engine* engine, const pp_token* token)
{
    return reinterpret_cast<const char*>(cpp_token_text(engine, token));
}

// The kinds here match the cases of evaluate_operand, which yields 0 for others. CPP_HASH counts
// as an operand because it starts an assertion.
bool is_operand_kind(pp_token_kind kind)
{
    switch (kind) {
    case CPP_NUMBER:
    case CPP_CHAR:
    case CPP_WCHAR:
    case CPP_CHAR16:
    case CPP_CHAR32:
    case CPP_UTF8CHAR:
    case CPP_NAME:
    case CPP_HASH:
        return true;
    default:
        return false;
    }
}

// The complaint about an operator met where an operand was wanted; false
// when the reduction is left to report it.
bool report_missing_operand(cpp_engine* engine, const expr_operator* top, int op, const pp_token* token,
                            location_t location, bool is_if)
{
    // The order of the tests picks the message. In "(1 + )" the top is "+", so its right operand
    // is reported missing; in "( * 2" the top is the parenthesis, so "*" lacks a left operand. A
    // lone ")" or an unclosed "(" at the end falls through to the reduction.
    if (op == CPP_CLOSE_PAREN && top->op == CPP_OPEN_PAREN)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "missing expression between '(' and ')'");
    else if (op == CPP_EOF && top->op == CPP_EOF)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "%s with no expression", is_if ? "#if" : "#elif");
    else if (top->op != CPP_EOF && top->op != CPP_OPEN_PAREN)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "operator '%s' has no right operand",
                             token_spelling(engine, top->token));
    else if (op == CPP_CLOSE_PAREN || op == CPP_EOF)
        return false;
    else
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0, "operator '%s' has no left operand",
                             token_spelling(engine, token));
    return true;
}

// The parse of one controlling expression; the stack bottom is the result.
class condition_parser {
public:
    condition_parser(cpp_engine* engine, bool is_if)
        : engine_(engine), in_(cpp_internals(engine)), reader_{engine, nullptr, 0}, is_if_(is_if)
    {
    }

    bool run()
    {
        if (in_->expr_stack == nullptr)
            _cpp_init_expression_stack(engine_);
        in_->state.unevaluated_depth = 0;
        in_->guard_macro_if_not_defined = nullptr;
        top_ = in_->expr_stack;
        *top_ = {nullptr, {0, 0, false, false}, 0, CPP_EOF};

        const bool parsed = parse();
        // A guard candidate survives only in the form "!defined X", which counts two items, the
        // "!" and its operand. In "!defined X && 1" the count reaches four and the candidate is
        // dropped.
        if (!parsed || !(leading_not_ && count_ == 2))
            in_->guard_macro_if_not_defined = nullptr;
        if (!parsed) {
            // An error can stop the parse inside an unevaluated operand, which would leave the
            // depth raised.
            in_->state.unevaluated_depth = 0;
            return false;
        }
        if (top_ != in_->expr_stack) {
            cpp_report_with_line(engine_, CPP_LEVEL_INTERNAL, top_->location, 0, "unbalanced stack in %s",
                                 is_if_ ? "#if" : "#elif");
            return false;
        }
        return !pp_is_zero(top_->value);
    }

private:
    // Reads up to the end of the line; false after a reported error.
    bool parse()
    {
        for (;;) {
            location_t location;
            const pp_token* token = read_expression_token(&reader_, &location);
            int op = token->kind;
            if (is_operand_kind(token->kind)) {
                if (!want_value_) {
                    cpp_report_with_line(engine_, CPP_LEVEL_ERROR, location, 0,
                                         "missing binary operator before token \"%s\"", token_spelling(engine_, token));
                    return false;
                }
                // The value belongs to the operator on its left, or to the bottom entry for the
                // first operand. Evaluation may read further tokens, as "defined" does.
                top_->value = evaluate_operand(&reader_, token, location);
                top_->location = location;
                ++count_;
                want_value_ = false;
                continue;
            }
            if (token->kind == CPP_PADDING)
                continue;
            if (token->kind == CPP_NOT) {
                // Stays set once a "!" has come before everything else; padding does not raise the
                // count, so it does not matter here.
                leading_not_ = leading_not_ || count_ == 0;
            } else if (want_value_ && token->kind == CPP_PLUS) {
                // Plus and minus are unary only where an operand is wanted: in "1 - -2" the first
                // minus keeps its token kind and the second takes the unary code.
                op = EXPR_UNARY_PLUS;
            } else if (want_value_ && token->kind == CPP_MINUS) {
                op = EXPR_UNARY_MINUS;
            } else if (token->kind < CPP_NOT || token->kind > CPP_LESS_EQ) {
                cpp_report_with_line(engine_, CPP_LEVEL_ERROR, location, 0,
                                     "token \"%s\" is not valid in preprocessor expressions",
                                     token_spelling(engine_, token));
                return false;
            }

            if (operator_table[op].flags & OP_NO_LEFT_OPERAND) {
                if (!want_value_) {
                    cpp_report_with_line(engine_, CPP_LEVEL_ERROR, location, 0,
                                         "missing binary operator before token \"%s\"", token_spelling(engine_, token));
                    return false;
                }
            } else if (want_value_ && report_missing_operand(engine_, top_, op, token, location, is_if_)) {
                return false;
            }

            // Reduction comes before the decision on skipping, which looks at the finished left
            // operand: in "0 + 1 || x" the sum must be known before "||" is judged.
            top_ = reduce_expression_stack(engine_, top_, op);
            if (top_ == nullptr)
                return false;
            if (op == CPP_EOF)
                return true;
            // A closing parenthesis is not pushed, and want_value_ stays false, so the group
            // counts as an operand and a binary operator may follow.
            if (op == CPP_CLOSE_PAREN)
                continue;
            if (!note_unevaluated_operand(op, location))
                return false;
            push(op, token, location);
        }
    }

    // The right side of a decided "||" or "&&" and the branch of "?:" not
    // taken are not evaluated.
    bool note_unevaluated_operand(int op, location_t location)
    {
        std::uint32_t& depth = in_->state.unevaluated_depth;
        switch (op) {
        case CPP_OR_OR:
            if (!pp_is_zero(top_->value))
                ++depth;
            break;
        case CPP_AND_AND:
        case CPP_QUERY:
            if (pp_is_zero(top_->value))
                ++depth;
            break;
        case CPP_COLON:
            // A colon pairs with the "?" that the reduction left on top.
            if (top_->op != CPP_QUERY) {
                cpp_report_with_line(engine_, CPP_LEVEL_ERROR, location, 0, " ':' without preceding '?'");
                return false;
            }
            // The top entry holds the middle operand, so the condition sits one entry below. For
            // "1 ? a : b" the depth rises here to skip b; for "0 ? a : b" it was raised at "?" to
            // skip a and drops again for b.
            if (!pp_is_zero(top_[-1].value))
                ++depth;
            else
                --depth;
            break;
        default:
            break;
        }
        return true;
    }

    void push(int op, const pp_token* token, location_t location)
    {
        // The limit is one past the last entry, so reaching it means the stack is full. Growing
        // may move the stack, hence top_ is taken anew from the result, and no other pointer to an
        // entry may be kept across a push.
        if (++top_ == in_->expr_stack_limit)
            top_ = _cpp_expand_expression_stack(engine_);
        top_->op = op;
        top_->token = token;
        top_->location = location;
        top_->value = {0, 0, false, false};
        ++count_;
        want_value_ = true;
    }

    cpp_engine* engine_;
    cpp_engine_internals* in_;
    expression_reader reader_;
    // Points into the engine's stack; the reduction and the growth each hand back a new value for
    // it.
    expr_operator* top_ = nullptr;
    bool is_if_;
    // True at the start and after a pushed operator, false after an operand.
    bool want_value_ = true;
    bool leading_not_ = false;
    // Operands and pushed operators so far; a "defined X" counts as one.
    unsigned count_ = 0;
};

}  // namespace

bool _cpp_evaluate_condition(cpp_engine* engine, bool is_if) { return condition_parser(engine, is_if).run(); }
