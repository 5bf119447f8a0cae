// Logical source lines: cleaning a line in place before it is lexed, the
// notes that record what cleaning changed, and getting the next line.
#pragma once

#include "preprocessor/engine.h"

// Cleans the current buffer's next logical line: backslash-newlines joined,
// trigraphs replaced when enabled, the line ended by one "\n".
void _cpp_normalize_line(cpp_engine* engine);
// Acts on every note at or before the buffer's cur.
void _cpp_process_line_notes(cpp_engine* engine, int in_comment);
// True when a cleaned line is ready for lexing; false in a directive, while
// macro arguments are collected, or at the end of all input.
bool cpp_next_line(cpp_engine* engine);
bool cpp_next_line_trad(cpp_engine* engine);

// Starts the line after the line maps' current line.
void cpp_start_next_source_line(cpp_engine* engine, unsigned column_hint);
// Appends a note to the buffer's notes.
void add_line_note(source_buffer* buffer, const unsigned char* pos, std::uint32_t kind);
