// Ending a directive line: the rest of the line and the end-of-line check.

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/traditional.h"
#include "token_stream/token_runs.h"
#include "token_stream/token_stream.h"

const pp_token* last_lexed_token(cpp_engine* engine)
{
    const token_run* run = engine->cur_run;
    const pp_token* token = engine->cur_token;
    if (token == run->base) {
        if (run->prev == nullptr)
            return nullptr;
        token = run->prev->limit;
    }
    return token - 1;
}

bool last_token_was_eof(cpp_engine* engine)
{
    if (cpp_internals(engine)->lookahead_count != 0)
        return false;
    const pp_token* token = last_lexed_token(engine);
    return token != nullptr && token->kind == CPP_EOF;
}

void skip_rest_of_line(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    while (in->context != &in->base_context)
        _cpp_pop_context(engine);
    if (!last_token_was_eof(engine))
        while (_cpp_lex_token(engine)->kind != CPP_EOF) {
        }
}

void check_eol_reason(cpp_engine* engine, bool expand, cpp_warning_reason reason)
{
    if (last_token_was_eof(engine))
        return;
    const pp_token* token;
    do
        token = expand ? cpp_next_token(engine) : _cpp_lex_token(engine);
    while (token->kind == CPP_PADDING);
    if (token->kind != CPP_EOF)
        cpp_report_pedantic(engine, reason, "extra tokens at end of #%s directive",
                            cpp_internals(engine)->directive->name);
}

void check_eol(cpp_engine* engine, bool expand) { check_eol_reason(engine, expand, CPP_WARN_NONE); }

void close_directive(cpp_engine* engine, bool skip_rest)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (engine->options.traditional) {
        // The line was copied before the directive ran, or by the definition;
        // a definition that failed before its body leaves the rest unread.
        if (in->overlaid_buffer != nullptr)
            trad_remove_overlay(engine);
        else if (skip_rest && in->buffer != nullptr && !(in->buffer->flags & SB_NEED_LINE))
            _cpp_copy_logical_line(engine, nullptr, false);
        if (!in->state.deferred_pragma_mode)
            --in->state.no_expansion;
        // Nothing refers to the directive's tokens any more: reuse their slots.
        if (!in->state.deferred_pragma_mode && in->keep_tokens_depth == 0 && in->lookahead_count == 0)
            set_current_token_run(engine, &in->base_run);
    } else if (!in->state.deferred_pragma_mode && skip_rest) {
        skip_rest_of_line(engine);
        if (in->keep_tokens_depth == 0)
            set_current_token_run(engine, &in->base_run);
    }
    engine->in_directive = 0;
    in->state.angle_headers_ok = 0;
    in->state.in_condition = 0;
    in->state.keep_comments = !engine->options.drop_comments;
    in->directive = nullptr;
}
