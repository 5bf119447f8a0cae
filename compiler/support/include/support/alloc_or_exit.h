// Allocation that never returns null: on exhaustion the program prints one
// fixed message and ends with status 1. Every block belongs to the caller and
// is released with free().
#pragma once

#include <cstdarg>
#include <cstddef>

// Called by run_cleanup_and_exit before the process exits; null by default.
extern void (*exit_cleanup_hook)();

// Records the name printed in front of the out-of-memory message (kept by
// reference). The first call also records the program break.
void set_memory_error_program_name(const char* name);

[[noreturn]] void report_out_of_memory(std::size_t size);

void* malloc_or_exit(std::size_t size);
void* calloc_or_exit(std::size_t count, std::size_t size);
void* realloc_or_exit(void* block, std::size_t size);

// A block of block_length bytes holding the first copy_length bytes of source,
// the rest zero-filled (copy_length <= block_length).
void* memdup_or_exit(const void* source, std::size_t copy_length, std::size_t block_length);
char* strdup_or_exit(const char* text);
char* strndup_or_exit(const char* text, std::size_t maximum);

char* asprintf_or_exit(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The argument list is not consumed.
char* vasprintf_or_exit(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Upper bound of the formatted length plus one; the argument list is not consumed.
int formatted_length_estimate(const char* format, va_list args);

// The C library's text for an error number, or "undocumented error #N" in a
// shared buffer that the next call overwrites.
const char* errno_text(int error_number);

[[noreturn]] void run_cleanup_and_exit(int status);

// Raises the soft stack limit towards wanted_bytes; never lowers it, never fails visibly.
void raise_stack_limit(unsigned long wanted_bytes);
