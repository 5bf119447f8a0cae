/*
 * Builds and reports the warning for a token outside the wanted normalisation form. The token's
 * range comes from the buffer's reading position, so the call must come while cur still stands
 * just past the token.
 */
#include "unicode/unicode_checks.h"

#include "preprocessor/token_spelling.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"

#include <vector>

namespace {

// Normalisation forms, weakest last.
enum normalization_form : unsigned char {
    FORM_NFKC = 0,
    FORM_NFC = 1,
    FORM_NFC_IDENTIFIER = 2,
    FORM_NONE = 3
};

bool line_note_due(const source_buffer* buffer)
{
    // Notes are visited in order through cur_note, so checking the next one is enough.
    return buffer->cur_note < buffer->notes_used && buffer->notes[buffer->cur_note].pos <= buffer->cur;
}

location_t token_range(cpp_engine* engine, const pp_token* token)
{
    const location_t location = token->location;
    const cpp_engine_internals* internals = cpp_internals(engine);
    const source_buffer* buffer = internals->buffer;
    // In these cases the reading position says nothing useful about the token's end, so the plain
    // start location is used.
    if (location <= BUILTINS_LOCATION || token->kind == CPP_EOF || !buffer)
        return location;
    if (!internals->overlaid_buffer && line_note_due(buffer))
        return location;
    // cur is one past the token, so its zero-based offset equals the one-based column of the last
    // byte: a token at offsets 4 to 6 leaves cur at 7, and column 7 is its end.
    const location_t finish =
        current_line_column_location(engine, static_cast<unsigned>(buffer->cur - buffer->line_base));
    return linemap_combine_adhoc_location(engine->line_maps, location, {location, finish}, nullptr, 0);
}

}  // namespace

void cpp_warn_normalisation(cpp_engine* engine, const pp_token* token, const normalization_state* state,
                            bool is_identifier)
{
    annotated_location where(engine->line_maps, token_range(engine, token));
    where.escape_source = true;

    std::vector<unsigned char> spelling(cpp_token_length(token) + 1);
    const unsigned char* end = cpp_write_token_spelling(engine, token, spelling.data(), false);
    // The length bounds the text in the formats below, so no terminator is needed.
    const int length = static_cast<int>(end - spelling.data());
    const char* text = reinterpret_cast<const char*>(spelling.data());

    if (state->level == FORM_NFC)
        cpp_report_warning_at(engine, CPP_WARN_NORMALIZE, &where, "`%.*s' is not in NFKC", length, text);
    else if (is_identifier && engine->options.xid_name_chars)
        cpp_report_pedantic_at(engine, CPP_WARN_NORMALIZE, &where, "`%.*s' is not in NFC", length, text);
    else
        cpp_report_warning_at(engine, CPP_WARN_NORMALIZE, &where, "`%.*s' is not in NFC", length, text);
}
