// The buffer stack: text buffers pushed for files and for other texts, and
// the report of a file change to the line maps.
#pragma once

#include "diagnostics/line_map.h"
#include "preprocessor/engine.h"

#include <cstddef>

// Where the first token of a line after a directive is expected.
inline constexpr unsigned COLUMN_HINT_AFTER_DIRECTIVE = 127;

// The text must have a writable byte at text + length.
source_buffer* push_source_buffer(cpp_engine* engine, const unsigned char* text, std::size_t length, bool from_stage3);
void pop_source_buffer(cpp_engine* engine);
// Ends the input after the current line: every buffer on the stack is left
// as soon as the lexer needs its next line, without reports about its open
// conditionals.
void stop_all_input(cpp_engine* engine);
// Adds an ordinary line map for the change and tells the client.
void change_line_map_file(cpp_engine* engine, line_map_reason reason, const char* file_name, std::uint32_t line,
                          unsigned system_level);
