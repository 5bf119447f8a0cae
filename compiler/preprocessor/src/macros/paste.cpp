// Token pasting: "##" joins the spellings of its operands and lexes the
// result again.

#include "macros/macro_definition.h"
#include "macros/macro_expansion.h"

#include "buffers/buffers.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/internal_error.h"
#include "lines/source_lines.h"
#include "preprocessor/pool_storage.h"
#include "preprocessor/token_spelling.h"
#include "preprocessor/token_stream.h"
#include "support/alloc_or_exit.h"

#include <vector>

// Pastes operands by writing their spellings side by side into a scratch buffer and scanning one
// token from it. paste_two_tokens replaces the left operand either way: with the joined token, or
// on failure with a copy that no longer asks to be pasted. paste_all_tokens works through a chain
// from left to right, takes the right operands from the current context, and pushes the single
// resulting token as a context of its own.
bool paste_two_tokens(cpp_engine* engine, location_t location, const pp_token** lhs, const pp_token* rhs)
{
    std::vector<unsigned char> text(cpp_token_length(*lhs) + cpp_token_length(rhs) + 3);
    unsigned char* lhs_end = cpp_write_token_spelling(engine, *lhs, text.data(), true);
    unsigned char* end = lhs_end;
    // A space keeps "/" from starting a comment with what follows.
    if ((*lhs)->kind == CPP_DIV && rhs->kind != CPP_EQ)
        *end++ = ' ';
    unsigned char* rhs_start = end;
    // Padding adds no spelling, so the left operand's text is scanned alone.
    if (rhs->kind != CPP_PADDING)
        end = cpp_write_token_spelling(engine, rhs, end, true);
    *end = '\n';

    push_source_buffer(engine, text.data(), static_cast<std::size_t>(end - text.data()), true);
    _cpp_normalize_line(engine);
    pp_token* result = cpp_temp_token(engine);
    scan_token_into(engine, result);
    const source_buffer* buffer = cpp_internals(engine)->buffer;
    // The paste is valid if one token used up the whole text: "<" and "<=" give "<<=", while "+"
    // and "x" stop after "+". The position must be read before the buffer is popped.
    const bool whole = buffer->cur == buffer->rlimit;
    pop_source_buffer(engine);

    if (whole) {
        // The spacing before the result is that of the left operand.
        result->flags |= (*lhs)->flags & (TF_PREV_WHITE | TF_PREV_FALLTHROUGH);
        *lhs = result;
        return true;
    }
    // The copy keeps the left operand's contents but takes the location of the scanned token.
    const location_t result_location = result->location;
    *result = **lhs;
    result->location = result_location;
    result->flags &= static_cast<std::uint16_t>(~TF_PASTE_LEFT);
    *lhs = result;
    if (engine->options.lang != LANG_ASSEMBLER)
        cpp_report_with_line(engine, CPP_LEVEL_ERROR, location, 0,
                             "pasting \"%.*s\" and \"%.*s\" does not give a valid preprocessing token",
                             static_cast<int>(lhs_end - text.data()), reinterpret_cast<const char*>(text.data()),
                             static_cast<int>(end - rhs_start), reinterpret_cast<const char*>(rhs_start));
    return false;
}

namespace {

// The next token of the context; definitions guarantee there is one.
const pp_token* take_right_operand(macro_context* context)
{
    if (context_walks_tokens(context)) {
        MACRO_CHECK(context->span.tokens.first != context->span.tokens.last);
        // Locations run parallel to the tokens, so both must advance together.
        if (context->storage_kind == CONTEXT_TOKENS_WITH_LOCATIONS)
            ++context->next_location;
        return context->span.tokens.first++;
    }
    MACRO_CHECK(context->span.ptrs.first != context->span.ptrs.last);
    if (context->storage_kind == CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS) {
        auto* record = static_cast<expansion_record*>(context->macro);
        if (record->cursor != nullptr)
            ++record->cursor;
    }
    return *context->span.ptrs.first++;
}

}  // namespace

void paste_all_tokens(cpp_engine* engine, const pp_token* lhs, location_t lhs_location)
{
    cpp_engine_internals* in = cpp_internals(engine);
    macro_context* context = in->context;
    MACRO_CHECK(context_macro(context) != nullptr);
    const bool tracked = context_tracks_locations(context);
    const location_t location = tracked ? lhs_location : in->expansion_location;
    const pp_token* rhs;
    do {
        rhs = take_right_operand(context);
        MACRO_CHECK(rhs->kind != CPP_PADDING || !(rhs->flags & TF_PASTE_LEFT));
        // The right operand's own flag carries the chain on: a ## b ## c joins a and b, then ab
        // and c. After a failure that operand goes back to its context, before another is pushed,
        // to be read after the left one.
        if (!paste_two_tokens(engine, location, &lhs, rhs)) {
            _cpp_backup_tokens(engine, 1);
            break;
        }
    } while (rhs->flags & TF_PASTE_LEFT);

    // The tracked context needs one slot for the token and one for its location, and keeps the
    // macro of the context the operands came from; the untracked one gets no macro.
    if (tracked) {
        pool_buffer* storage = cpp_get_pool_buffer(engine, sizeof(const pp_token*));
        auto* locations = static_cast<location_t*>(malloc_or_exit(sizeof(location_t)));
        tokens_buff_add_token(storage, locations, lhs, location, 0, nullptr, 0);
        push_tracked_context(engine, context_macro(context), storage, locations,
                             reinterpret_cast<const pp_token**>(storage->base), 1);
    } else {
        push_token_context(engine, nullptr, lhs, 1);
    }
}
