// Diagnostics of the file utilities: "program: message[: system text]" on
// standard error, the failure exit status and the recorded program name.
#pragma once

#include <cstdarg>

// Status of every fatal failure inside the support routines (1 at start).
extern int failure_exit_status;
// The program name as recorded by record_program_name (directories kept).
extern const char* program_name_str;
// Number of diagnostics written.
extern unsigned diag_error_count;
// When set, diag_error_at_line drops a repeat for the same file and line.
extern bool diag_one_per_line;

// Writes one diagnostic; ends the program through exit when status != 0.
void diag_error(int status, int errnum, const char* format, ...) __attribute__((format(printf, 3, 4)));
void diag_error_at_line(int status, int errnum, const char* file_name, unsigned line, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Format the message first, then report it through the two above.
void diag_error_va(int status, int errnum, const char* format, va_list args);
void diag_error_at_line_va(int status, int errnum, const char* file_name, unsigned line, const char* format,
                           va_list args);

// The common tail of a diagnostic.
void print_errno_suffix(int errnum);
void finish_diagnostic(int status, int errnum, const char* format, va_list args);

[[noreturn]] void die_memory_exhausted();

// Called first in main with argv[0].
void record_program_name(const char* argv0);
// The short program name that prefixes every diagnostic.
const char* program_short_name();

// Frees block (null allowed) leaving errno unchanged.
void free_keep_errno(void* block);
