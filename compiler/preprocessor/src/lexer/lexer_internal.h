// The direct lexer's pieces: identifiers, numbers, comments, literals and
// the helpers they share.
#pragma once

#include "preprocessor/engine.h"
#include "preprocessor/lexer.h"
#include "lines/source_lines.h"

#include <cstdint>

struct literal_text {
    std::uint32_t length;
    const unsigned char* text;
};

inline source_buffer* current_buffer(cpp_engine* engine) { return cpp_internals(engine)->buffer; }
inline engine_state& lexer_state(cpp_engine* engine) { return cpp_internals(engine)->state; }

// Column of the byte before cur, counted from 1.
inline unsigned column_before_cur(const source_buffer* buffer)
{
    return static_cast<unsigned>(buffer->cur - buffer->line_base);
}

// Acts on the line notes due at cur, unless a buffer is overlaid. Asked
// before every token, so the test is inline.
inline void process_due_line_notes(cpp_engine* engine)
{
    const cpp_engine_internals* internals = cpp_internals(engine);
    const source_buffer* buffer = internals->buffer;
    if (!internals->overlaid_buffer && buffer->cur_note < buffer->notes_used &&
        buffer->notes[buffer->cur_note].pos <= buffer->cur)
        _cpp_process_line_notes(engine, 0);
}
// The character check of comments and literals at p (a byte 0x80 or above):
// bidirectional characters, and invalid UTF-8 when asked for. Returns the
// position after what was checked.
const unsigned char* check_extended_char(cpp_engine* engine, const unsigned char* p);

ident_node* scan_identifier(cpp_engine* engine, const unsigned char* start, bool starts_with_ucn,
                            normalization_state* state, ident_node** spelling);
void scan_number(cpp_engine* engine, literal_text* number, normalization_state* state);
bool extends_identifier(cpp_engine* engine, bool first, normalization_state* state);

// True when the comment is unterminated.
bool skip_c_comment(cpp_engine* engine);
// Copies [from, to) of the block comment skip_c_comment just skipped,
// without what line cleaning left between its logical lines; answers the
// length copied.
std::size_t copy_cleaned_comment(const cpp_engine* engine, unsigned char* out, const unsigned char* from,
                                 const unsigned char* to);
// Skips a "//" comment to the end of its line; true when it went on over a
// backslash-newline.
bool skip_line_comment(cpp_engine* engine);
bool fallthrough_comment_p(cpp_engine* engine, const unsigned char* comment_start);
// Makes token a COMMENT of the text from the "/" before from to cur; type is
// the comment's second character.
void save_comment(cpp_engine* engine, pp_token* token, const unsigned char* from, unsigned char type);

// An OTHER token for the character at base (a UTF-8 character when valid).
void lex_other_character(cpp_engine* engine, pp_token* token, const unsigned char* base);

void lex_string_literal(cpp_engine* engine, pp_token* token, const unsigned char* base);
// base is the literal's start, body the position after its R and quote,
// kind the string kind of its prefix.
void lex_raw_string(cpp_engine* engine, pp_token* token, const unsigned char* base, const unsigned char* body,
                    pp_token_kind kind);
// The identifier at text exists and is a macro.
bool name_is_macro(cpp_engine* engine, const unsigned char* text);
// The user-defined suffix at cur, if any: returns the position after it
// (cur when there is none) and turns kind into its suffixed form.
const unsigned char* scan_literal_suffix(cpp_engine* engine, const pp_token* token, const unsigned char* cur,
                                         pp_token_kind* kind);
// The token becomes a literal of the kind with a pool copy of the text.
void make_literal_token(cpp_engine* engine, pp_token* token, pp_token_kind kind, const unsigned char* text,
                        std::size_t length);
