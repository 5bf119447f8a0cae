/*
 * Turns the characters of the current buffer into one token per call of _cpp_scan_token. Its outer
 * loop fetches a line when the buffer is flagged as needing one; its inner loop passes blanks and
 * dropped comments until a character starts a token, then picks the lexer for it. The buffer's cur
 * is the read position the helpers share, and it already stands past the character being looked
 * at. Fetching a line can pop a buffer, so the local buffer pointer has to be loaded again
 * afterwards. White space and fallthrough comments met on the way end up as flags on the token
 * that follows.
 */
#include "lexer/lexer_internal.h"
#include "lexer/punctuators.h"

#include "buffers/buffers.h"
#include "lines/source_lines.h"
#include "token_stream/token_runs.h"
#include "unicode/unicode_checks.h"

#include "diagnostics/cpp_diagnostics.h"
#include "diagnostics/line_map.h"
#include "support/char_classes.h"

namespace {

void end_deferred_pragma(cpp_engine* engine)
{
    engine_state& state = lexer_state(engine);
    state.deferred_pragma_mode = 0;
    if (!state.pragma_expands)
        --state.no_expansion;
}

// Skips the run of blanks after c (already read); cur is left on the first
// character after the run.
void skip_blanks(cpp_engine* engine, unsigned char c)
{
    source_buffer* buffer = current_buffer(engine);
    bool saw_nul = false;
    do {
        if (c == '\0') {
            saw_nul = true;
        } else if ((c == '\f' || c == '\v') && engine->in_directive && engine->options.pedantic) {
            cpp_report_with_line(engine, CPP_LEVEL_PEDWARN, engine->line_maps->highest_line, column_before_cur(buffer),
                                 "%s in preprocessing directive", c == '\f' ? "form feed" : "vertical tab");
        }
        c = *buffer->cur++;
    } while (is_blank_char(c));
    // Reported after the run, so a run of many nulls gives one warning.
    if (saw_nul)
        cpp_report(engine, CPP_LEVEL_WARNING, "null character(s) ignored");
    // The loop has to read one character too many to see the run end; this puts it back.
    --buffer->cur;
}

// next is the character after c. Later characters are looked at only once the earlier ones match,
// so the test does not run past the end of the line. For u8R"( the c is 'u' and next[0] to next[2]
// are '8', 'R' and '"', which the last test accepts when raw strings are on.
bool is_literal_prefix(const cpp_option_set& options, unsigned char c, const unsigned char* next)
{
    // L passes in every mode, R needs raw strings, and u and U need either raw strings or Unicode
    // literals.
    if (!(c == 'L' || options.raw_strings || (c != 'R' && options.unicode_literals)))
        return false;
    // R does not prefix a character literal: R'a' is the name R followed by 'a'.
    if (next[0] == '"' || (next[0] == '\'' && c != 'R'))
        return true;
    if (c != 'R' && next[0] == 'R' && next[1] == '"' && options.raw_strings)
        return true;
    if (c == 'u' && next[0] == '8')
        return next[1] == '"' || (next[1] == '\'' && options.u8_char_literals) ||
               (next[1] == 'R' && next[2] == '"' && options.raw_strings);
    return false;
}

// Reads the identifier node, so the token's value must be set before the call.
void finish_name(cpp_engine* engine, pp_token* token, const normalization_state& state, bool fallthrough)
{
    if (engine->options.normalization_level < state.level && !engine->skipping)
        cpp_warn_normalisation(engine, token, &state, true);
    const ident_node* node = token->value.ident.node;
    if (node_has_flag(node, NF_OPERATOR)) {
        // The kind becomes that of the operator, and this flag is what still tells it from the
        // same operator written in punctuation.
        token->flags |= TF_NAMED_OP;
        token->kind = static_cast<pp_token_kind>(node_directive_or_operator(node));
    }
    if (fallthrough)
        token->flags |= TF_PREV_FALLTHROUGH;
}

void lex_name(cpp_engine* engine, pp_token* token, const unsigned char* base, bool starts_with_ucn,
              normalization_state* state, bool fallthrough)
{
    // Set before finish_name, which may replace it with an operator's kind.
    token->kind = CPP_NAME;
    token->value.ident.node = scan_identifier(engine, base, starts_with_ucn, state, &token->value.ident.spelling);
    finish_name(engine, token, *state, fallthrough);
}

void lex_number(cpp_engine* engine, pp_token* token)
{
    normalization_state state{};
    literal_text number{};
    // The first digit or dot has been read already, so cur is one past the start of the number
    // here.
    scan_number(engine, &number, &state);
    token->kind = CPP_NUMBER;
    token->value.literal.length = number.length;
    token->value.literal.text = number.text;
    if (engine->options.normalization_level < state.level && !engine->skipping)
        cpp_warn_normalisation(engine, token, &state, false);
}

// The complaints about a "//" comment; true when the "/" stands alone.
bool slash_is_division(cpp_engine* engine, source_buffer* buffer)
{
    const cpp_option_set& options = engine->options;
    // With sysp set, "//" is a comment in every language mode and draws no complaint.
    if (buffer->sysp)
        return false;
    // The flag lives in the buffer, so the complaint comes once for each buffer and not once for
    // each comment.
    const bool warned = buffer->flags & SB_WARNED_LINE_COMMENTS;
    const char* complaint = nullptr;
    cpp_diagnostic_level level = CPP_LEVEL_WARNING;
    if (options.lang == LANG_VAM_C89 && options.pedantic && !warned) {
        complaint = "C++ style comments are not allowed in ISO C90";
        level = CPP_LEVEL_PEDWARN;
    } else if (options.warn_c90_c99 > 0 && !options.is_cxx && !warned) {
        complaint = "C++ style comments are incompatible with C90";
    } else if (options.lang == LANG_ISO_C89 || options.lang == LANG_ISO_C94) {
        if (buffer->cur[1] == '*' || engine->in_directive || engine->skipping)
            return true;
        if (!warned) {
            complaint = "C++ style comments are not allowed in ISO C90";
            level = CPP_LEVEL_ERROR;
        }
    }
    if (complaint) {
        if (cpp_report(engine, level, complaint))
            cpp_report(engine, CPP_LEVEL_NOTE, "(this will be reported only once per input file)");
        // Set even if the report was suppressed; the note above is given only if it was not.
        buffer->flags |= SB_WARNED_LINE_COMMENTS;
    }
    return false;
}

// With none, lex_slash has made an operator token; with skipped, the comment was dropped and
// scanning goes on with the same result slot; with token, the comment itself is the result.
enum class comment_result {
    none,
    skipped,
    token
};

// After a "/" (read): a comment, or the "/" and "/=" operators.
comment_result lex_slash(cpp_engine* engine, pp_token* token, bool* fallthrough)
{
    source_buffer* buffer = current_buffer(engine);
    const unsigned char* comment_start = buffer->cur;
    const unsigned char type = *buffer->cur;
    if (type == '*') {
        if (skip_c_comment(engine))
            cpp_report(engine, CPP_LEVEL_ERROR, "unterminated comment");
    } else if (type == '/' && !engine->options.traditional) {
        if (slash_is_division(engine, buffer)) {
            token->kind = CPP_DIV;
            return comment_result::none;
        }
        if (skip_line_comment(engine) && engine->options.warn_nested_comment)
            cpp_report_warning(engine, CPP_WARN_COMMENTS, "multi-line comment");
    } else {
        // The "=" is consumed only when it belongs to the operator; otherwise cur stays on the
        // character after the "/".
        token->kind = (type == '=') ? (++buffer->cur, CPP_DIV_EQ) : CPP_DIV;
        return comment_result::none;
    }

    if (fallthrough_comment_p(engine, comment_start))
        *fallthrough = true;
    cpp_engine_internals* internals = cpp_internals(engine);
    if (internals->callbacks.on_comment) {
        buffer = internals->buffer;
        internals->callbacks.on_comment(engine, token->location, comment_start - 1,
                                        static_cast<std::size_t>(buffer->cur - comment_start) + 1);
    }
    if (!internals->state.keep_comments) {
        // A dropped comment separates tokens as a blank does.
        token->flags |= TF_PREV_WHITE;
        return comment_result::skipped;
    }
    if (*fallthrough)
        token->flags |= TF_PREV_FALLTHROUGH;
    save_comment(engine, token, comment_start, type);
    return comment_result::token;
}

// A header name at the "<" while header names are expected; false when it
// is unterminated and the "<" is an operator.
bool lex_header_name(cpp_engine* engine, pp_token* token, const unsigned char* base)
{
    // For an unterminated name lex_string_literal returns without moving buffer->cur, so the
    // caller can still lex the same "<" as a punctuator.
    lex_string_literal(engine, token, base);
    return token->kind != CPP_LESS;
}

void give_token_its_range(cpp_engine* engine, pp_token* token)
{
    if (token->location <= BUILTINS_LOCATION || token->kind == CPP_EOF || !engine->line_maps)
        return;
    // An escaped newline inside the token starts a new source line, so notes that are due are
    // handled before the column of the token's end is taken.
    process_due_line_notes(engine);
    const source_buffer* buffer = current_buffer(engine);
    const location_t finish = linemap_column_location(engine->line_maps, column_before_cur(buffer));
    token->location =
        linemap_combine_adhoc_location(engine->line_maps, token->location, {token->location, finish}, nullptr, 0);
}

location_t location_of_current_char(cpp_engine* engine)
{
    // A forced location overrides the real position, even when there are no line maps.
    const location_t forced = cpp_internals(engine)->forced_location;
    if (forced)
        return forced;
    if (!engine->line_maps)
        return 0;
    return linemap_column_location(engine->line_maps, column_before_cur(current_buffer(engine)));
}

location_t highest_line(const cpp_engine* engine) { return engine->line_maps ? engine->line_maps->highest_line : 0; }

// The end of the input (or of what a directive may read): an EOF token.
pp_token* end_of_input(cpp_engine* engine, pp_token* token)
{
    token->kind = CPP_EOF;
    // Inside a directive or an argument list the end of the line keeps the
    // location of the newline that ended it.
    if (!engine->in_directive && !lexer_state(engine).collecting_args) {
        token->location = highest_line(engine);
        // Assigned rather than or-ed, so white space noted before the end is forgotten.
        token->flags = TF_BOL;
        // The bottom buffer stays on the stack, so that further requests
        // keep getting EOF; the wrap-up pops it.
        source_buffer* buffer = current_buffer(engine);
        if (buffer && buffer->prev)
            pop_source_buffer(engine);
    }
    return token;
}

}  // namespace

// Takes the slot at cur_token without checking for room, so the caller must see to it that one is
// free. The returned pointer refers to that slot, or to one in the base run if a line was fetched
// meanwhile.
pp_token* _cpp_scan_token(cpp_engine* engine)
{
    cpp_engine_internals* internals = cpp_internals(engine);
    pp_token* result = engine->cur_token++;
    result->flags = 0;
    // An end of input met before any character is read is on the current line.
    result->location = highest_line(engine);
    // Declared outside the loop so that a fallthrough comment still counts for a token some lines
    // further down.
    bool fallthrough = false;

    for (;;) {
        source_buffer* buffer = internals->buffer;
        if (!buffer)
            return end_of_input(engine, result);
        if (buffer->flags & SB_NEED_LINE) {
            if (internals->state.deferred_pragma_mode) {
                result->kind = CPP_PRAGMA_EOL;
                result->location = highest_line(engine);
                end_deferred_pragma(engine);
                return result;
            }
            if (!cpp_next_line(engine))
                return end_of_input(engine, result);
            // A comment at the end of one buffer says nothing about the first token of the buffer
            // that resumes.
            if (buffer != internals->buffer)
                fallthrough = false;
            buffer = internals->buffer;
            // Unless tokens are being kept, a new line starts over in the base run and its slots
            // are reused. Tokens of earlier lines may then be overwritten, so whoever needs them
            // must have raised keep_tokens_depth.
            if (!internals->keep_tokens_depth) {
                set_current_token_run(engine, &internals->base_run);
                result = engine->cur_token++;
            }
            // This may be a new slot holding an old token's flags, so they are replaced and not
            // added to.
            result->flags = TF_BOL;
            if (internals->state.collecting_args == 2)
                result->flags |= TF_PREV_WHITE;
        }

        bool next_line = false;
        while (!next_line) {
            process_due_line_notes(engine);
            const unsigned char c = *buffer->cur++;
            result->location = location_of_current_char(engine);

            if (is_blank_char(c)) {
                result->flags |= TF_PREV_WHITE;
                skip_blanks(engine, c);
                continue;
            }
            if (c == '\n') {
                // When the buffer has no more text no line is started here; get_line does that for
                // the EOF token.
                if (buffer->cur < buffer->rlimit || (engine->in_directive == 2 && !engine->options.traditional))
                    cpp_start_next_source_line(engine, 0);
                // Makes the outer loop fetch a line, or end the input, before another character is
                // read.
                buffer->flags |= SB_NEED_LINE;
                if (internals->state.deferred_pragma_mode) {
                    result->kind = CPP_PRAGMA_EOL;
                    result->flags &= static_cast<std::uint16_t>(~TF_PREV_WHITE);
                    end_deferred_pragma(engine);
                    return result;
                }
                next_line = true;
                continue;
            }

            normalization_state state{};
            // A dot starts a number only with a digit after it, so .5 is a number while ... goes
            // on to the punctuators. The literal prefixes come next and must be tested before
            // names, since L, u, U and R can start a name too.
            if (is_digit_char(c) || (c == '.' && is_digit_char(*buffer->cur))) {
                lex_number(engine, result);
            } else if ((c == 'L' || c == 'u' || c == 'U' || c == 'R') &&
                       is_literal_prefix(engine->options, c, buffer->cur)) {
                lex_string_literal(engine, result, buffer->cur - 1);
            } else if (is_idstart(c)) {
                lex_name(engine, result, buffer->cur - 1, false, &state, fallthrough);
            } else if (c == '"' || c == '\'') {
                lex_string_literal(engine, result, buffer->cur - 1);
            } else if (c == '/') {
                const comment_result comment = lex_slash(engine, result, &fallthrough);
                if (comment == comment_result::skipped) {
                    // Skipping the comment ran outside this function, so the current buffer is
                    // loaded again.
                    buffer = internals->buffer;
                    continue;
                }
            } else if (c == '<' && internals->state.angle_headers_ok &&
                       lex_header_name(engine, result, buffer->cur - 1)) {
            } else if (is_punctuator_start(c)) {
                // Also reached by a "<" that turned out not to open a header name.
                lex_punctuator(engine, result, c);
            } else {
                // Steps back so that extends_identifier sees the character itself, which may begin
                // a name spelled with an escape or an extended character. If it does not, the
                // character is read again and becomes a token of its own.
                const unsigned char* base = --buffer->cur;
                if (extends_identifier(engine, true, &state)) {
                    lex_name(engine, result, base, true, &state, fallthrough);
                } else {
                    ++buffer->cur;
                    lex_other_character(engine, result, base);
                }
            }
            give_token_its_range(engine, result);
            return result;
        }
    }
}
