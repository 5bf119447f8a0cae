// The file utilities' printf engine: the C library formats most directives
// one at a time; "%%", "%n" and the binary conversion "%b" are done here.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Formats into buffer (capacity *length) when it fits, else into a heap
// block the caller frees when it differs from buffer. *length receives the
// result length without the NUL. Null with errno set on failure.
char* format_to_buffer(char* buffer, size_t* length, const char* format, va_list args);

// A new heap string in *result; its length, or -1 with errno set.
int format_alloc(char** result, const char* format, va_list args);

// A new heap string, or null on a failure other than memory exhaustion.
char* format_alloc_or_die(const char* format, va_list args);

// A new heap string joining count string arguments.
char* concat_args_alloc(size_t count, va_list args);

// Bytes written, or -1 (the stream's error indicator set on a format failure).
int stream_vprintf(FILE* stream, const char* format, va_list args);
int stream_printf(FILE* stream, const char* format, ...);
