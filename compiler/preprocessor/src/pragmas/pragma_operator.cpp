// The pragma operator: "_Pragma ( string )" run as a "#pragma" line.

#include "pragmas/pragmas.h"

#include "directives/directives.h"
#include "directives/macro_services.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "lines/source_lines.h"
#include "preprocessor/pool_storage.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t PRAGMA_TOKENS_START = 50;

bool is_string_kind(pp_token_kind kind)
{
    // Character constants and strings with a user-defined suffix are not operands.
    return kind == CPP_STRING || kind == CPP_WSTRING || kind == CPP_STRING16 || kind == CPP_STRING32 ||
           kind == CPP_UTF8STRING;
}

// The next non-padding token; an EOF is stepped back so that it is seen
// again.
const pp_token* next_operand_token(cpp_engine* engine)
{
    const pp_token* token = cpp_next_non_padding_token(engine);
    if (token->kind == CPP_EOF)
        _cpp_backup_tokens(engine, 1);
    return token;
}

struct token_list {
    pp_token* tokens;
    std::size_t count;
    std::size_t capacity;
};

// The token passed in must not be an element of the list, since growing may move the array.
void append_token(token_list& list, const pp_token& token, location_t location, std::uint16_t extra_flags)
{
    if (list.count == list.capacity) {
        // Capacity goes 50, 75, 112. A starting value below 2 would never grow, as 1 * 3 / 2 is 1.
        list.capacity = list.capacity * 3 / 2;
        list.tokens = static_cast<pp_token*>(realloc_or_exit(list.tokens, list.capacity * sizeof(pp_token)));
    }
    pp_token& copy = list.tokens[list.count++];
    copy = token;
    copy.location = location;
    copy.flags |= extra_flags;
}

// The PRAGMA token and the rest of the deferred pragma, all at location.
token_list collect_deferred_pragma(cpp_engine* engine, location_t location)
{
    token_list list{static_cast<pp_token*>(malloc_or_exit(PRAGMA_TOKENS_START * sizeof(pp_token))), 0,
                    PRAGMA_TOKENS_START};
    append_token(list, cpp_internals(engine)->directive_result, location, 0);
    for (;;) {
        const pp_token* token = cpp_next_token(engine);
        append_token(list, *token, location, TF_NO_EXPAND);
        if (token->kind == CPP_PRAGMA_EOL)
            break;
    }
    return list;
}

// The tokens come next, from a context that owns their storage.
void push_owned_tokens(cpp_engine* engine, const token_list& list)
{
    const std::size_t bytes = list.count * sizeof(pp_token);
    pool_buffer* storage = cpp_get_pool_buffer(engine, bytes);
    std::memcpy(storage->base, list.tokens, bytes);
    push_token_context(engine, nullptr, reinterpret_cast<const pp_token*>(storage->base),
                       static_cast<unsigned>(list.count));
    // The storage is attached after the push, when the current context is the new one.
    cpp_internals(engine)->context->storage = storage;
}

}  // namespace

// Returns null at the first token that does not fit. Tokens read up to there are not given back,
// except an end of file.
const pp_token* read_parenthesized_string(cpp_engine* engine)
{
    if (next_operand_token(engine)->kind != CPP_OPEN_PAREN)
        return nullptr;
    const pp_token* string = next_operand_token(engine);
    if (!is_string_kind(string->kind))
        return nullptr;
    if (next_operand_token(engine)->kind != CPP_CLOSE_PAREN)
        return nullptr;
    return string;
}

bool handle_pragma_operator(cpp_engine* engine, location_t location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    // The string token is still used after the closing parenthesis has been read, so tokens are
    // kept during the reading.
    ++in->keep_tokens_depth;
    const pp_token* string = read_parenthesized_string(engine);
    --in->keep_tokens_depth;
    in->directive_result.kind = CPP_PADDING;
    in->directive_result.flags = 0;
    in->directive_result.value.source = nullptr;
    if (string == nullptr) {
        cpp_report(engine, CPP_LEVEL_ERROR, "_Pragma takes a parenthesized string literal");
        return false;
    }
    run_pragma_operator(engine, string, location);
    return true;
}

void run_pragma_operator(cpp_engine* engine, const pp_token* string, location_t location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    std::size_t length = 0;
    // The added newline ends the line the directive reads; "once" becomes five characters.
    char* text = destringize(string, true, &length);

    // The pragma's tokens must not mix with the macro contexts in progress:
    // the bottom context starts empty and is put back afterwards.
    const macro_context saved_base = in->base_context;
    macro_context* const saved_context = in->context;
    pp_token* const saved_token = engine->cur_token;
    token_run* const saved_run = engine->cur_run;
    in->base_context = macro_context{};
    in->context = &in->base_context;

    source_buffer* buffer = push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text), length, true);
    if (buffer->prev != nullptr)
        buffer->file = buffer->prev->file;  // "once" and its kin apply to the file being read

    start_directive(engine);
    _cpp_normalize_line(engine);
    directive_entry* const saved_directive = in->directive;
    in->directive = const_cast<directive_entry*>(cpp_directive_row(ROW_PRAGMA));
    directive_pragma(engine);
    // The kind is noted before the directive is closed and decides every later branch.
    const bool deferred = in->directive_result.kind == CPP_PRAGMA;
    if (deferred)
        in->directive_result.flags |= TF_PRAGMA_OP;
    close_directive(engine, true);
    in->directive = saved_directive;

    token_list list{nullptr, 0, 0};
    if (deferred) {
        // Must come before the buffer is popped, because the remaining tokens are still read from
        // its text.
        list = collect_deferred_pragma(engine, location);
    } else if (in->callbacks.on_line_change) {
        in->callbacks.on_line_change(engine, engine->cur_token, 0);
    }

    // The file was only borrowed from the buffer below, so it is detached before the pop.
    buffer->file = nullptr;
    pop_source_buffer(engine);
    std::free(text);
    while (in->context != &in->base_context)
        _cpp_pop_context(engine);
    free_contexts_above_base(engine);
    in->base_context = saved_base;
    in->context = saved_context;
    engine->cur_token = saved_token;
    engine->cur_run = saved_run;
    engine->cur_run_first = saved_run->base;

    // Pushed only now, so that the tokens land on top of the restored context rather than the
    // temporary one.
    if (deferred)
        push_owned_tokens(engine, list);
    else
        push_token_context(engine, nullptr, &in->paste_guard, 1);
    std::free(list.tokens);
}
