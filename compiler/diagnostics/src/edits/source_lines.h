// The source lines the edit session copies and prints, read through the
// engine's source file cache.
#pragma once

#include "diagnostics/text_span.h"

// Line of file (an empty line is a non-null span of length 0); false when
// the file has no such line or cannot be read.
bool read_source_line(const char* file, int line, text_span* text);
bool source_lacks_final_newline(const char* file);
