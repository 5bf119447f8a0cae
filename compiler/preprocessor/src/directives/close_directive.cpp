// Ending a directive line: the rest of the line and the end-of-line check.

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "diagnostics/cpp_diagnostics.h"
#include "token_stream/token_runs.h"
#include "token_stream/token_stream.h"

// cur_token is the slot for the next token, so the last one lies just before it. At the start of a
// run that is the final token of the previous run; null means nothing precedes it.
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
    // With tokens waiting as lookahead, the token before cur_token does not show that the line is
    // used up.
    if (cpp_internals(engine)->lookahead_count != 0)
        return false;
    const pp_token* token = last_lexed_token(engine);
    return token != nullptr && token->kind == CPP_EOF;
}

void skip_rest_of_line(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // Macro contexts are dropped first, so that the loop below reads the tokens of the line and
    // not the rest of an expansion.
    while (in->context != &in->base_context)
        _cpp_pop_context(engine);
    // If the end was already read, lexing again would go past this directive's line.
    if (!last_token_was_eof(engine))
        while (_cpp_lex_token(engine)->kind != CPP_EOF) {
        }
}

// Reports at most once, for the first token that is not padding, and does not consume the rest of
// the line. With expand set, macros are expanded first, so one that expands to nothing is not an
// extra token.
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

// Restores the state that a directive may have changed. The line is skipped while in_directive is
// still set, and in->directive is cleared last because check_eol_reason reads the name from it.
void close_directive(cpp_engine* engine, bool skip_rest)
{
    cpp_engine_internals* in = cpp_internals(engine);
    if (!in->state.deferred_pragma_mode && skip_rest) {
        skip_rest_of_line(engine);
        // Goes back to the first token run for reuse, unless someone has asked for the tokens to
        // be kept.
        if (in->keep_tokens_depth == 0)
            set_current_token_run(engine, &in->base_run);
    }
    engine->in_directive = 0;
    in->state.angle_headers_ok = 0;
    in->state.in_condition = 0;
    in->state.keep_comments = !engine->options.drop_comments;
    in->directive = nullptr;
}
