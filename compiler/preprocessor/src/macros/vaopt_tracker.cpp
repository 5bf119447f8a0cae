// Where a body token stands relative to "__VA_OPT__ ( ... )", and whether
// the group is kept.

#include "macros/arg_substitution.h"

#include "diagnostics/cpp_diagnostics.h"

namespace {

// The group is kept when the variadic argument expands to something.
vaopt_answer decide_group(vaopt_tracker* tracker)
{
    if (tracker->arg == nullptr)
        return VAOPT_INCLUDE;
    // Must run before the loop, which reads the expanded tokens and their count. An argument that
    // expands to paddings alone counts as empty, so the group is dropped.
    pre_expand_argument(tracker->engine, tracker->arg);
    for (unsigned i = 0; i < tracker->arg->expanded_count; ++i)
        if (tracker->arg->expanded[i]->kind != CPP_PADDING)
            return VAOPT_INCLUDE;
    return VAOPT_DROP;
}

}  // namespace

vaopt_tracker make_vaopt_tracker(cpp_engine* engine, macro_arg* arg, bool variadic)
{
    vaopt_tracker tracker{};
    tracker.engine = engine;
    tracker.arg = arg;
    tracker.variadic = variadic;
    // Doubles as the mark for undecided until the first group's open parenthesis is seen.
    tracker.update = VAOPT_ERROR;
    return tracker;
}

// Walks a macro body one token at a time. State 0 is outside a group, 1 follows the name, 2
// follows the open parenthesis, and from 3 on it counts nesting. For __VA_OPT__(a(b)) the states
// run 1, 2, 3, 4, 4, 3, and the last parenthesis brings it to 2 and then back to 0. Tokens must
// arrive in body order.
vaopt_answer vaopt_tracker_update(vaopt_tracker* tracker, const pp_token* token)
{
    if (!tracker->variadic)
        return VAOPT_INCLUDE;
    cpp_engine* engine = tracker->engine;
    if (token->kind == CPP_NAME && token->value.ident.node == cpp_internals(engine)->node_va_opt) {
        // Any nonzero state is an open group, so a second name right after the first is also
        // reported here.
        if (tracker->state > 0) {
            cpp_report_at(engine, CPP_LEVEL_ERROR, token->location, "__VA_OPT__ may not appear in a __VA_OPT__");
            return VAOPT_ERROR;
        }
        tracker->state = 1;
        tracker->location = token->location;
        tracker->stringify = token->flags & TF_STRINGIFY;
        return VAOPT_BEGIN;
    }
    if (tracker->state == 1) {
        if (token->kind != CPP_OPEN_PAREN) {
            cpp_report_at(engine, CPP_LEVEL_ERROR, tracker->location,
                          "__VA_OPT__ must be followed by an open parenthesis");
            return VAOPT_ERROR;
        }
        tracker->state = 2;
        // Decided once per tracker, so later groups in the same body reuse the answer and the
        // argument is not examined again.
        if (tracker->update == VAOPT_ERROR)
            tracker->update = decide_group(tracker);
        return VAOPT_DROP;
    }
    if (tracker->state >= 2) {
        // True for the first token inside the group alone, the one place where a leading paste
        // operator can be caught.
        if (tracker->state == 2) {
            if (token->kind == CPP_PASTE) {
                cpp_report_at(engine, CPP_LEVEL_ERROR, token->location,
                              "'##' cannot appear at either end of __VA_OPT__");
                return VAOPT_ERROR;
            }
            tracker->state = 3;
        }
        // Kept from the previous token before being overwritten, so the closing parenthesis can
        // tell whether a paste operator stood right before it.
        const bool after_paste = tracker->last_was_paste;
        tracker->last_was_paste = token->kind == CPP_PASTE;
        if (tracker->last_was_paste)
            tracker->paste_location = token->location;
        if (token->kind == CPP_OPEN_PAREN) {
            ++tracker->state;
        } else if (token->kind == CPP_CLOSE_PAREN && --tracker->state == 2) {
            tracker->state = 0;
            if (after_paste) {
                cpp_report_at(engine, CPP_LEVEL_ERROR, token->location,
                              "'##' cannot appear at either end of __VA_OPT__");
                return VAOPT_ERROR;
            }
            return VAOPT_END;
        }
        return tracker->update;
    }
    return VAOPT_INCLUDE;
}
