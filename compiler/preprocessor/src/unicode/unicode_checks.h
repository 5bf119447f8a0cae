// The lexer's optional Unicode checks: malformed UTF-8, bidirectional
// control characters, and identifiers or numbers outside the normalisation
// form asked for. They only report; they never change tokens.
#pragma once

#include "preprocessor/engine.h"

#include "diagnostics/location.h"

// The bidirectional control characters, in the order of their texts.
enum bidi_kind : unsigned {
    BIDI_NONE = 0,
    BIDI_LRE = 1,   // U+202A
    BIDI_RLE = 2,   // U+202B
    BIDI_LRO = 3,   // U+202D
    BIDI_RLO = 4,   // U+202E
    BIDI_LRI = 5,   // U+2066
    BIDI_RLI = 6,   // U+2067
    BIDI_FSI = 7,   // U+2068
    BIDI_PDF = 8,   // U+202C
    BIDI_PDI = 9,   // U+2069
    BIDI_LRM = 10,  // U+200E
    BIDI_RLM = 11,  // U+200F
};

// bidi_level bits.
enum bidi_level_bit : unsigned char {
    BIDI_WARN_UNPAIRED = 1,
    BIDI_WARN_ANY = 2,
    BIDI_WARN_ESCAPED = 4,
};

inline bool bidi_checks_active(const cpp_engine* engine)
{
    return engine->options.bidi_level & (BIDI_WARN_UNPAIRED | BIDI_WARN_ANY);
}

// Reports the invalid UTF-8 at the buffer's cur; returns the position after
// the bytes the report covers.
const unsigned char* cpp_warn_bad_utf8(cpp_engine* engine);

// Classification of one character; each sets *location to the bytes of the
// character or escape on the current line.
bidi_kind bidi_kind_from_utf8(cpp_engine* engine, const unsigned char* position, location_t* location);
// text follows "\u" or "\U"; *end receives the position after the escape.
bidi_kind bidi_kind_from_ucn(const unsigned char* text, bool is_long, const unsigned char** end);
bidi_kind bidi_kind_from_ucn(cpp_engine* engine, const unsigned char* text, bool is_long, location_t* location);
// brace is the "{" after "\N".
bidi_kind bidi_kind_from_name(cpp_engine* engine, const unsigned char* brace, location_t* location);

// The check of one character, and the check where an identifier, comment or
// literal ends (position: where it ends on the current line).
void bidi_report_char(cpp_engine* engine, bidi_kind kind, bool escaped, location_t location);
void bidi_close_context(cpp_engine* engine, const unsigned char* position);

// The process-wide stack of open contexts.
void on_char(bidi_kind kind, bool escaped, location_t location);
const char* to_str(bidi_kind kind);

// Reports a token that is not in the normalisation form asked for.
void cpp_warn_normalisation(cpp_engine* engine, const pp_token* token, const normalization_state* state,
                            bool is_identifier);

// The location of a byte range of the current line.
location_t location_of_bytes(cpp_engine* engine, const unsigned char* start, std::size_t length);
// The location of a line column of the current line.
location_t current_line_column_location(cpp_engine* engine, unsigned column);
