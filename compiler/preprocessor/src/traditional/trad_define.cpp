// Traditional macro definitions: the parameter list and the body kept as
// text, split into blocks at the parameters.

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/pool_storage.h"
#include "traditional/routines_used.h"
#include "traditional/trad_body.h"
#include "traditional/trad_internal.h"

#include <cctype>
#include <cstring>

namespace {

bool is_parameter_start(const cpp_engine* engine, unsigned char c)
{
    return std::isalpha(c) || c == '_' || (c == '$' && engine->options.dollars_in_names);
}

bool is_trailing_space(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0' || c == '\n' || c == '\r';
}

// When the list is malformed, count is still the number of parameters saved so far, which the
// caller has to restore, and end is where reading stopped.
struct parameter_list {
    bool well_formed;
    unsigned count;
    const unsigned char* end;  // position after the list
};

// p is just after the "(".
parameter_list read_parameters(cpp_engine* engine, const unsigned char* p)
{
    cpp_engine_internals* in = cpp_internals(engine);
    parameter_list list{false, 0, trad_skip_white(engine, p, true)};
    if (*list.end == ')') {
        ++list.end;
        list.well_formed = true;
        return list;
    }
    while (is_parameter_start(engine, *list.end)) {
        ident_node* node = trad_lex_identifier(engine, list.end);
        // A refused name is not counted, so the caller does not restore it.
        if (!save_macro_parameter(engine, list.count, node, node))
            return list;
        ++list.count;
        // trad_lex_identifier left the position after the name in the context's cursor.
        list.end = trad_skip_white(engine, in->context->span.text.cur, true);
        if (*list.end == ')') {
            ++list.end;
            list.well_formed = true;
            return list;
        }
        if (*list.end != ',')
            return list;
        // A name must follow the comma: for "(a,)" the loop ends at the ")" and the list stays
        // malformed.
        list.end = trad_skip_white(engine, list.end + 1, true);
    }
    return list;
}

// Copies the rest of the directive line with macro expansion off.
void copy_line_unexpanded(cpp_engine* engine, macro_def* macro, const unsigned char* from)
{
    cpp_engine_internals* in = cpp_internals(engine);
    in->buffer->cur = from;
    // A counter and not a flag, so an outer request to suppress expansion survives the decrement.
    ++in->state.no_expansion;
    _cpp_copy_logical_line(engine, macro, false);
    --in->state.no_expansion;
}

}  // namespace

macro_def* trad_define_macro(cpp_engine* engine)
{
    cpp_engine_internals* in = cpp_internals(engine);
    source_buffer* buffer = in->buffer;
    in->trad_out.cursor = in->trad_out.base;
    in->context->span.text.cur = buffer->cur;
    in->context->span.text.limit = buffer->rlimit;
    // Room for the whole rest of the line is made at once, because the helpers that copy names and
    // blanks do not check for it.
    trad_make_room(engine, static_cast<std::size_t>(buffer->rlimit - buffer->cur));

    const unsigned char* p = buffer->cur;
    // The "(" must be the very first character; after a blank it belongs to the body of an
    // object-like macro.
    const bool function_like = *p == '(';
    parameter_list list{true, 0, p};
    if (function_like) {
        list = read_parameters(engine, p + 1);
        if (!list.well_formed) {
            cpp_report(engine, CPP_LEVEL_ERROR, "syntax error in macro parameter list");
            // Goes past the ")" where a list such as "(a,)" stopped, so that the rest of the line
            // is read from after it.
            if (*list.end == ')')
                ++list.end;
            copy_line_unexpanded(engine, nullptr, list.end);
            restore_macro_parameters(engine, list.count);
            return nullptr;
        }
    }
    // The parameter nodes are committed before the macro record is allocated, so that no later
    // allocation can land on them.
    ident_node** params =
        function_like ? reinterpret_cast<ident_node**>(cpp_commit_pool_buffer(engine, list.count * sizeof(ident_node*)))
                      : nullptr;
    macro_def* macro = new_macro_record(engine, MACRO_TEXT, cpp_aligned_alloc(engine, sizeof(macro_def)));
    macro->params = params;
    macro->param_count = static_cast<std::uint16_t>(list.count);
    macro->function_like = function_like;

    // Drops what reading the parameter list left in trad_out, which must not become part of the
    // body.
    in->trad_out.cursor = in->trad_out.base;
    p = trad_skip_white(engine, list.end, engine->options.drop_comments_in_macros);
    copy_line_unexpanded(engine, macro, p);
    // Comes after the body has been copied, since the body is split at these names while they
    // still count as parameters.
    restore_macro_parameters(engine, list.count);

    unsigned char*& out = in->trad_out.cursor;
    // Saving a piece sets the cursor back to the base, so for a macro with parameters this trims
    // just the text after the last one.
    while (out > in->trad_out.base && is_trailing_space(out[-1]))
        --out;
    trad_save_replacement(engine, macro, 0);
    return macro;
}

// Without parameters, count is the length of the text; with them, it is the size of all blocks,
// headers included. For a parameter a, the body "x+a;" is saved as "x+" with index 1 and then ";"
// with index 0, which closes the body.
void trad_save_replacement(cpp_engine* engine, macro_def* macro, unsigned arg_index)
{
    cpp_engine_internals* in = cpp_internals(engine);
    const std::size_t length = static_cast<std::size_t>(in->trad_out.cursor - in->trad_out.base);
    if (macro->param_count == 0) {
        unsigned char* text = cpp_unaligned_alloc(engine, length + 1);
        std::memcpy(text, in->trad_out.base, length);
        text[length] = '\n';
        macro->body.text = text;
        macro->count = static_cast<std::uint32_t>(length);
        return;
    }
    const std::size_t block_size = trad_block_size(length);
    // Blocks stay uncommitted at the pool's free end until the last one, so the room must cover
    // the earlier blocks too and keep them contiguous.
    const std::size_t needed = macro->count + block_size;
    if (pool_buffer_room(in->aligned_pool) < needed)
        cpp_extend_pool_buffer(engine, &in->aligned_pool, needed);
    unsigned char* block = in->aligned_pool->cur + macro->count;
    write_trad_block_header(block, static_cast<std::uint32_t>(length), static_cast<std::uint16_t>(arg_index));
    std::memcpy(block + TRAD_BLOCK_HEADER, in->trad_out.base, length);
    in->trad_out.cursor = in->trad_out.base;
    macro->count += static_cast<std::uint32_t>(block_size);
    // Index 0 marks the last block; now the whole run is committed in one piece.
    if (arg_index == 0)
        macro->body.text = cpp_commit_pool_buffer(engine, macro->count);
}
