// Null-terminated argument vectors: splitting shell-like text, writing it
// back, and expanding @-file arguments.
#pragma once

#include <cstdio>

// New vector (null for a null text); an empty or blank text gives one empty argument.
char** argv_split(const char* text);
char** argv_duplicate(const char* const* vector);
void argv_free(char** vector);
int argv_count(const char* const* vector);
// Writes the vector so that argv_split reads it back; 0 on success, 1 when
// the stream is null or a write fails.
int write_argv_quoted(const char* const* vector, std::FILE* stream);
// Replaces @-file arguments (index 1 on) by the arguments the files hold. The
// caller's vector is never changed: before the first change a copy is stored
// through vector, so comparing the pointer tells whether anything expanded.
void expand_response_files(int* count, char*** vector);
