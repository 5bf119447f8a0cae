// Macro calls in traditional text: collecting the arguments' offsets,
// substituting them into the body, built-in calls, pushing replacements and
// the recursion check.

#include "preprocessor/builtin_kind.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "preprocessor/pool_storage.h"
#include "traditional/routines_used.h"
#include "traditional/trad_body.h"
#include "traditional/trad_internal.h"

#include <cstring>

namespace {

constexpr unsigned RECURSION_DEPTH = 20;

location_t current_line(const cpp_engine* engine)
{
    return engine->line_maps != nullptr ? engine->line_maps->highest_line : 0;
}

bool is_user_macro(const ident_node* node) { return node_type(node) == NODE_USER_MACRO; }

struct text_span {
    const unsigned char* text;
    std::size_t length;
};

// Argument i (from 1) of the call, as collected in trad_out.
text_span argument_text(const cpp_engine* engine, const trad_call& call, unsigned i)
{
    const unsigned char* base = cpp_internals(engine)->trad_out.base;
    return {base + call.offsets[i - 1], call.offsets[i] - call.offsets[i - 1] - 1};
}

// Pushes a pool copy of the text with a newline as a context of node.
void push_text_copy(cpp_engine* engine, ident_node* node, const unsigned char* text, std::size_t length)
{
    unsigned char* copy = cpp_unaligned_alloc(engine, length + 1);
    std::memcpy(copy, text, length);
    copy[length] = '\n';
    push_text_context(engine, node, copy, length);
}

// Copies an argument inside a string of the body: its quotes get a
// backslash, and its backslashes are doubled inside its own strings.
unsigned char* copy_argument_in_string(unsigned char* out, const text_span& arg)
{
    bool in_arg_string = false;
    for (std::size_t k = 0; k < arg.length; ++k) {
        const unsigned char c = arg.text[k];
        if (c == '"') {
            *out++ = '\\';
            if (k != 0 && arg.text[k - 1] != '\\')
                in_arg_string = !in_arg_string;
        } else if (c == '\\' && in_arg_string) {
            *out++ = '\\';
        }
        *out++ = c;
    }
    return out;
}

void substitute_and_push(cpp_engine* engine, const trad_call& call, const unsigned char* resume)
{
    ident_node* node = call.node;
    const macro_def* macro = node->value.macro;
    cpp_internals(engine)->context->span.text.cur = resume;
    if (macro->param_count == 0) {
        push_text_context(engine, node, macro->body.text, macro->count);
        return;
    }
    std::size_t estimate = 0;
    for_each_trad_block(macro, [&](const trad_block& block) {
        estimate += block.length;
        if (block.arg_index != 0)
            estimate += 2 * argument_text(engine, call, block.arg_index).length;
    });
    pool_buffer* storage = cpp_get_pool_buffer(engine, estimate + 1);
    unsigned char* out = storage->base;
    bool in_string = false;
    for_each_trad_block(macro, [&](const trad_block& block) {
        for (std::uint32_t i = 0; i < block.length; ++i) {
            if (block.text[i] == '"')
                in_string = !in_string;
            *out++ = block.text[i];
        }
        if (block.arg_index == 0)
            return;
        const text_span arg = argument_text(engine, call, block.arg_index);
        if (in_string) {
            out = copy_argument_in_string(out, arg);
        } else {
            std::memcpy(out, arg.text, arg.length);
            out += arg.length;
        }
    });
    *out = '\n';
    push_text_context(engine, node, storage->base, static_cast<std::size_t>(out - storage->base));
    cpp_internals(engine)->context->storage = storage;
}

// The function-like built-ins read their argument as tokens: the argument,
// macro-expanded, is lexed from the output line through an overlay.
bool finish_builtin_call(cpp_engine* engine, trad_call& call, const unsigned char* resume)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_def blank{};
    blank.param_count = 1;
    if (!check_argument_count(engine, &blank, call.node, call.argc))
        return false;

    const text_span arg = argument_text(engine, call, 1);
    unsigned char* text = cpp_unaligned_alloc(engine, arg.length + 2);
    text[0] = '(';
    std::memcpy(text + 1, arg.text, arg.length);
    text[arg.length + 1] = '\n';
    in->trad_out.cursor = in->trad_out.base + call.name_offset;

    source_buffer* buffer = in->buffer;
    macro_context* context = in->context;
    const source_buffer saved_buffer = *buffer;
    source_buffer* const saved_overlaid = in->overlaid_buffer;
    macro_context* const saved_prev = context->prev;
    const unsigned char saved_directive_mode = engine->in_directive;

    in->overlaid_buffer = buffer;
    buffer->cur = buffer->line_base = text;
    buffer->rlimit = text + arg.length + 1;
    buffer->flags &= ~SB_NEED_LINE;
    engine->in_directive = 1;
    context->prev = nullptr;
    _cpp_copy_logical_line(engine, nullptr, true);
    engine->in_directive = saved_directive_mode;

    // The expanded argument is read as tokens from the output line.
    *in->trad_out.cursor = '\n';
    buffer->cur = buffer->line_base = in->trad_out.base + call.name_offset;
    buffer->rlimit = in->trad_out.cursor;
    context->span.text.cur = buffer->cur;
    context->span.text.limit = buffer->rlimit;
    ++in->state.no_expansion;
    const unsigned char* result = _cpp_builtin_macro_text(engine, call.node, call.line);
    --in->state.no_expansion;

    buffer->cur = saved_buffer.cur;
    buffer->line_base = saved_buffer.line_base;
    buffer->rlimit = saved_buffer.rlimit;
    buffer->flags = saved_buffer.flags;
    in->overlaid_buffer = saved_overlaid;
    context->prev = saved_prev;
    context->span.text.cur = resume;
    in->trad_out.cursor = in->trad_out.base + call.name_offset;
    push_text_copy(engine, call.node, result, std::strlen(reinterpret_cast<const char*>(result)));
    return true;
}

}  // namespace

bool trad_is_function_like(const ident_node* node)
{
    if (is_user_macro(node))
        return node->value.macro != nullptr && node->value.macro->function_like;
    return node_type(node) == NODE_BUILTIN_MACRO && node->value.builtin >= BUILTIN_HAS_ATTRIBUTE &&
           node->value.builtin <= BUILTIN_HAS_INCLUDE_NEXT;
}

bool trad_recursive_macro(cpp_engine* engine, ident_node* node)
{
    if (!node_has_flag(node, NF_DISABLED))
        return false;
    bool recursing = true;
    if (trad_is_function_like(node)) {
        // Nesting up to the depth limit is expanded.
        recursing = false;
        unsigned depth = 0;
        for (const macro_context* context = cpp_internals(engine)->context; context != nullptr;
             context = context->prev)
            if (++depth > RECURSION_DEPTH && context->macro == node) {
                recursing = true;
                break;
            }
    }
    if (recursing)
        cpp_report(engine, CPP_LEVEL_ERROR, "detected recursion whilst expanding macro \"%s\"", node_name(node));
    return recursing;
}

void trad_push_replacement(cpp_engine* engine, ident_node* node)
{
    if (node_type(node) == NODE_BUILTIN_MACRO) {
        const unsigned char* text = _cpp_builtin_macro_text(engine, node, current_line(engine));
        push_text_copy(engine, node, text, std::strlen(reinterpret_cast<const char*>(text)));
        return;
    }
    macro_def* macro = node->value.macro;
    macro->used = 1;
    push_text_context(engine, node, macro->body.text, macro->count);
}

void trad_start_call(cpp_engine* engine, trad_call& call, ident_node* node, std::size_t name_offset)
{
    trad_release_call(engine, call);
    const unsigned params = is_user_macro(node) ? node->value.macro->param_count : 1;
    call.storage = cpp_get_pool_buffer(engine, (params + 1) * sizeof(std::size_t));
    call.offsets = reinterpret_cast<std::size_t*>(call.storage->base);
    call.node = node;
    call.name_offset = name_offset;
    call.line = current_line(engine);
    call.param_count = params;
    call.argc = 0;
}

void trad_release_call(cpp_engine* engine, trad_call& call)
{
    if (call.storage != nullptr)
        cpp_release_pool_buffers(engine, call.storage);
    call.storage = nullptr;
    call.offsets = nullptr;
}

void trad_end_argument(trad_call& call, std::size_t offset)
{
    ++call.argc;
    if (call.argc <= call.param_count)
        call.offsets[call.argc] = offset;
}

bool trad_finish_call(cpp_engine* engine, trad_call& call, const unsigned char* resume)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t end = trad_out_offset(engine, in->trad_out.cursor);
    trad_end_argument(call, end);
    if (!is_user_macro(call.node))
        return finish_builtin_call(engine, call, resume);

    macro_def* macro = call.node->value.macro;
    macro->used = 1;
    // "()" passes no argument to a macro without parameters.
    if (call.argc == 1 && macro->param_count == 0 && end == call.name_offset + 1)
        call.argc = 0;
    if (!check_argument_count(engine, macro, call.node, call.argc))
        return false;
    in->trad_out.cursor = in->trad_out.base + call.name_offset;
    substitute_and_push(engine, call, resume);
    return true;
}
