// Matching an option's word argument against a table of allowed words.
#pragma once

#include <cstddef>

// The index of the word equal to argument, else of the only word (or
// synonyms of equal value) beginning with it; -2 when ambiguous, -1 when
// no word begins with it. values may be null (then any second prefix match
// is an ambiguity).
ptrdiff_t arg_match(const char* argument, const char* const* words, const void* values, size_t value_size);
ptrdiff_t arg_match_exact(const char* argument, const char* const* words);

// "invalid argument %s for %s" (problem -1) or "ambiguous argument %s for %s".
void arg_match_report(const char* context, const char* argument, ptrdiff_t problem);
// "Valid arguments are:" and the words, synonyms on one line.
void arg_match_list_valid(const char* const* words, const void* values, size_t value_size);

using arg_match_failure = void (*)();
ptrdiff_t arg_match_or_die(const char* context, const char* argument, const char* const* words, const void* values,
                           size_t value_size, arg_match_failure on_failure, bool allow_abbreviations);

const char* arg_match_value_name(const void* value, const char* const* words, const void* values, size_t value_size);

// The failure action the programs pass: the program's usage routine with
// status 1 when one is registered, else exit with status 1.
void arg_match_die();
void arg_match_set_usage(void (*print_usage)(int status));
