// Looking at raw (uncleaned) source text, stepping over backslash-newlines
// ("\\" followed by "\n", "\r" or "\r\n"), bounded by a limit.
#pragma once

#include "preprocessor/engine.h"
#include "support/char_classes.h"

// A blank other than NUL (which the lexer's blanks include).
inline bool is_raw_blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

// The position after a backslash-newline starting at p, or p when there is
// none before limit.
const unsigned char* skip_escaped_newline(const unsigned char* p, const unsigned char* limit);
// The position after any backslash-newlines at p.
const unsigned char* peek_next(const unsigned char* p, const unsigned char* limit);
// The position of the character before p, skipping backslash-newlines
// backwards; null when none lies at or after bound.
const unsigned char* peek_previous(const unsigned char* p, const unsigned char* bound);
// p is just after the first character of word: the position of the first
// non-blank after the word when the text spells the rest of it and no
// identifier character follows; else null.
const unsigned char* peek_word(const cpp_engine* engine, const char* word, const unsigned char* p,
                               const unsigned char* limit);
bool is_identifier_char(const cpp_engine* engine, unsigned char c);
