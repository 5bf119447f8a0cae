// The "--version" text and the bug-report lines.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// The distribution named in "Packaged by".
extern const char* const version_packager;

void print_version_n(FILE* stream, const char* command_name, const char* package, const char* version,
                     const char* const* authors, size_t author_count);
// authors ends with null.
void print_version_list(FILE* stream, const char* command_name, const char* package, const char* version,
                        const char* const* authors);
// The authors as arguments ended by null (at most ten are used).
void print_version_va(FILE* stream, const char* command_name, const char* package, const char* version,
                      va_list authors);
void print_version(FILE* stream, const char* command_name, const char* package, const char* version, ...);

void print_bug_address();

// The translation of ascii_spelling, else utf8_spelling in a UTF-8
// locale, else ascii_spelling.
const char* author_name_display(const char* ascii_spelling, const char* utf8_spelling);
