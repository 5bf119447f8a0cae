// A call of a function-like built-in such as "__has_include": its argument,
// macro-expanded, is read as tokens from the output line through an
// overlay of the current buffer.

#include "traditional/routines_used.h"
#include "traditional/trad_internal.h"

#include "preprocessor/pool_storage.h"

#include <cstring>

bool trad_finish_builtin_call(cpp_engine* engine, trad_call& call, const unsigned char* resume)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_def blank{};
    blank.param_count = 1;
    if (!check_argument_count(engine, &blank, call.node, call.argc))
        return false;

    // The argument between its parentheses: the closing one must be there
    // for the built-in's operand to be complete.
    const trad_text arg = trad_argument_text(engine, call, 1);
    unsigned char* text = cpp_unaligned_alloc(engine, arg.length + 3);
    text[0] = '(';
    std::memcpy(text + 1, arg.text, arg.length);
    text[arg.length + 1] = ')';
    text[arg.length + 2] = '\n';
    in->trad_out.cursor = in->trad_out.base + call.name_offset;

    source_buffer* buffer = in->buffer;
    macro_context* context = in->context;
    const source_buffer saved_buffer = *buffer;
    source_buffer* const saved_overlaid = in->overlaid_buffer;
    macro_context* const saved_prev = context->prev;
    const unsigned char* const saved_limit = context->span.text.limit;
    const unsigned char saved_directive_mode = engine->in_directive;

    in->overlaid_buffer = buffer;
    buffer->cur = buffer->line_base = text;
    buffer->rlimit = text + arg.length + 2;
    buffer->flags &= ~SB_NEED_LINE;
    engine->in_directive = 1;
    context->prev = nullptr;
    _cpp_copy_logical_line(engine, nullptr, true);
    engine->in_directive = saved_directive_mode;

    // The expanded argument is read as tokens from the output line, and
    // nothing beyond it: outside a directive the lexer ends there too, and
    // what it lexed ahead is not kept.
    *in->trad_out.cursor = '\n';
    buffer->cur = buffer->line_base = in->trad_out.base + call.name_offset;
    buffer->rlimit = buffer->next_line = in->trad_out.cursor;
    buffer->flags |= SB_RETURN_AT_EOF;
    context->span.text.cur = buffer->cur;
    context->span.text.limit = buffer->rlimit;
    // Read like an argument, an operand that runs to the end of the output
    // line gets an end there: no new source line, and the file is not left.
    // The operand is lexed from that buffer even when the call came from a
    // macro's text: the token reader sees the base context, not the text
    // context, whose text it cannot read as tokens.
    const std::uint32_t saved_lookahead = in->lookahead_count;
    const auto saved_collecting = in->state.collecting_args;
    in->state.collecting_args = 2;
    ++in->state.no_expansion;
    in->context = &in->base_context;
    const unsigned char* result = _cpp_builtin_macro_text(engine, call.node, call.line);
    in->context = context;
    --in->state.no_expansion;
    in->state.collecting_args = saved_collecting;
    in->lookahead_count = saved_lookahead;

    buffer->cur = saved_buffer.cur;
    buffer->line_base = saved_buffer.line_base;
    buffer->rlimit = saved_buffer.rlimit;
    buffer->next_line = saved_buffer.next_line;
    buffer->flags = saved_buffer.flags;
    in->overlaid_buffer = saved_overlaid;
    context->prev = saved_prev;
    context->span.text.cur = resume;
    context->span.text.limit = saved_limit;
    in->trad_out.cursor = in->trad_out.base + call.name_offset;
    trad_push_text_copy(engine, call.node, result, std::strlen(reinterpret_cast<const char*>(result)));
    return true;
}
