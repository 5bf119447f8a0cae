#include "token_stream/token_stream.h"

#include "diagnostics/internal_error.h"
#include "directives/directives.h"
#include "preprocessor/lexer.h"
#include "token_stream/token_runs.h"

namespace {

// Nothing can refer back to the tokens lexed so far on the line: the runs
// may be reused before the line ends, so that a long line needs no more
// slots than a short one.
bool may_reuse_runs(const cpp_engine* engine)
{
    const cpp_engine_internals* in = cpp_internals(engine);
    return in->keep_tokens_depth == 0 && in->lookahead_count == 0 && !engine->in_directive &&
           in->state.collecting_args == 0 && !in->state.deferred_pragma_mode && in->context == &in->base_context;
}

}  // namespace

pp_token* next_lexed_token(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (engine->cur_token == engine->cur_run->limit)
        set_current_token_run(engine, may_reuse_runs(engine) ? &in->base_run : next_token_run(engine->cur_run));
    if (engine->cur_token < engine->cur_run->base || engine->cur_token >= engine->cur_run->limit)
        internal_check_failed(__FILE__, __LINE__, __func__);
    if (in->lookahead_count != 0) {
        --in->lookahead_count;
        return engine->cur_token++;
    }
    return _cpp_scan_token(engine);
}

pp_token* _cpp_lex_token(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    for (;;) {
        pp_token* result = next_lexed_token(engine);
        if (result->flags & TF_BOL) {
            // While a macro's "(" is looked for, a "#" never starts a
            // directive, nor inside another one (a line given back).
            const bool may_be_directive =
                result->kind == CPP_HASH && in->state.collecting_args != 1 && !engine->in_directive;
            if (may_be_directive) {
                // No directive (an assembler "#"): the "#" itself is handed out.
                if (_cpp_run_directive_line(engine, result->flags & TF_PREV_WHITE)) {
                    if (in->directive_result.kind == CPP_PADDING)
                        continue;
                    result = &in->directive_result;
                }
            } else if (in->state.deferred_pragma_mode)
                result = &in->directive_result;
            else if (result->kind == CPP_NAME && node_has_flag(result->value.ident.node, NF_MODULE) &&
                     !engine->skipping && !in->state.collecting_args)
                check_module_control_line(engine, result);
            if (in->callbacks.on_line_change != nullptr && !engine->skipping)
                in->callbacks.on_line_change(engine, result, in->state.collecting_args);
        }
        if (engine->in_directive || in->state.deferred_pragma_mode)
            return result;
        if (result->kind != CPP_COMMENT)
            in->guard_valid = 0;  // kept comments around a guarded group leave it the guard
        if (!engine->skipping || result->kind == CPP_EOF)
            return result;
    }
}
