// Macro calls in traditional text: collecting the arguments' offsets and
// substituting them into the body.

#include "diagnostics/line_map.h"
#include "preprocessor/pool_storage.h"
#include "traditional/routines_used.h"
#include "traditional/trad_body.h"
#include "traditional/trad_internal.h"

#include <cstring>

namespace {

bool is_user_macro(const ident_node* node) { return node_type(node) == NODE_USER_MACRO; }

// Copies an argument inside a string of the body: its quotes get a
// backslash, and its backslashes are doubled inside its own strings.
unsigned char* copy_argument_in_string(unsigned char* out, const trad_text& arg)
{
    bool in_arg_string = false;
    // A character becomes at most two, which the doubled argument length in substitute_and_push's
    // estimate allows for: the three bytes of "a" with its quotes become five.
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

// Goes over the body's blocks twice, first to bound the size and then to write the text. The
// arguments are read straight from trad_out, so nothing may be written there until they have been
// copied.
void substitute_and_push(cpp_engine* engine, const trad_call& call, const unsigned char* resume)
{
    ident_node* node = call.node;
    const macro_def* macro = node->value.macro;
    // The interrupted context gets its resume position before the push, because afterwards the
    // current context is the new one.
    cpp_internals(engine)->context->span.text.cur = resume;
    // Without parameters the body is plain text that already ends in a newline, so it is pushed as
    // it stands.
    if (macro->param_count == 0) {
        push_text_context(engine, node, macro->body.text, macro->count);
        return;
    }
    std::size_t estimate = 0;
    for_each_trad_block(macro, [&](const trad_block& block) {
        estimate += block.length;
        if (block.arg_index != 0)
            estimate += 2 * trad_argument_text(engine, call, block.arg_index).length;
    });
    pool_buffer* storage = cpp_get_pool_buffer(engine, estimate + 1);
    unsigned char* out = storage->base;
    // Carried from block to block: a quote in one block can open the string that surrounds the
    // parameter after it, with the closing quote in the next block.
    bool in_string = false;
    for_each_trad_block(macro, [&](const trad_block& block) {
        for (std::uint32_t i = 0; i < block.length; ++i) {
            if (block.text[i] == '"')
                in_string = !in_string;
            *out++ = block.text[i];
        }
        if (block.arg_index == 0)
            return;
        const trad_text arg = trad_argument_text(engine, call, block.arg_index);
        if (in_string) {
            out = copy_argument_in_string(out, arg);
        } else {
            std::memcpy(out, arg.text, arg.length);
            out += arg.length;
        }
    });
    *out = '\n';
    // The newline just written is a terminator and is not counted; the estimate's extra byte holds
    // it.
    const auto length = static_cast<std::size_t>(out - storage->base);
    cpp_internals(engine)->trad_substituted_bytes += length;
    // The storage is attached after the push, so that it belongs to the new context and not to the
    // one underneath.
    push_text_context(engine, node, storage->base, length);
    cpp_internals(engine)->context->storage = storage;
}

}  // namespace

void trad_start_call(cpp_engine* engine, trad_call& call, ident_node* node, std::size_t name_offset)
{
    trad_release_call(engine, call);
    const unsigned params = is_user_macro(node) ? node->value.macro->param_count : 1;
    // One entry more than the parameters, as offsets[0] marks the start of argument 1. No entry is
    // filled in here.
    call.storage = cpp_get_pool_buffer(engine, (params + 1) * sizeof(std::size_t));
    call.offsets = reinterpret_cast<std::size_t*>(call.storage->base);
    call.node = node;
    call.name_offset = name_offset;
    call.line = engine->line_maps != nullptr ? engine->line_maps->highest_line : 0;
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
    // Surplus arguments are counted but not stored: the array is not overrun, and
    // check_argument_count still gets the real number.
    ++call.argc;
    if (call.argc <= call.param_count)
        call.offsets[call.argc] = offset;
}

bool trad_finish_call(cpp_engine* engine, trad_call& call, const unsigned char* resume)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // With name_offset 10, a lone ")" ends at 11 and is no argument for a macro without
    // parameters; a blank before it gives 12, and argc stays 1.
    const std::size_t end = trad_out_offset(engine, in->trad_out.cursor);
    trad_end_argument(call, end);
    if (!is_user_macro(call.node))
        return trad_finish_builtin_call(engine, call, resume);

    macro_def* macro = call.node->value.macro;
    macro->used = 1;
    // "()" passes no argument to a macro without parameters.
    if (call.argc == 1 && macro->param_count == 0 && end == call.name_offset + 1)
        call.argc = 0;
    if (!check_argument_count(engine, macro, call.node, call.argc))
        return false;
    // Takes the call out of the output line. The bytes themselves stay, so the arguments can still
    // be read through their offsets.
    in->trad_out.cursor = in->trad_out.base + call.name_offset;
    substitute_and_push(engine, call, resume);
    return true;
}

// The separator is left out of the length: offsets 10, 13 and 15 over "ab,c)" give "ab" (13 - 10 -
// 1 = 2) and "c". The result points into trad_out and goes stale when that is moved or
// overwritten.
trad_text trad_argument_text(const cpp_engine* engine, const trad_call& call, unsigned i)
{
    const unsigned char* base = cpp_internals(engine)->trad_out.base;
    return {base + call.offsets[i - 1], call.offsets[i] - call.offsets[i - 1] - 1};
}
