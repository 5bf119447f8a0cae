// Joining a null-terminated list of texts.
#pragma once

#include <cstddef>

// New text (malloc_or_exit) holding the parts one after another.
char* concat_strings(const char* first, ...) __attribute__((sentinel));
// As concat_strings; frees old_text (which may be one of the parts) afterwards.
char* concat_strings_replacing(char* old_text, const char* first, ...) __attribute__((sentinel));
std::size_t concat_total_length(const char* first, ...) __attribute__((sentinel));
// The destination must have room for concat_total_length plus one byte.
char* concat_to_buffer(char* destination, const char* first, ...) __attribute__((sentinel));

// Target of concat_to_shared_buffer; a caller sets it beforehand.
extern char* concat_shared_target;
char* concat_to_shared_buffer(const char* first, ...) __attribute__((sentinel));
