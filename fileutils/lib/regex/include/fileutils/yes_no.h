// Judging a reply against the locale's yes and no patterns.
#pragma once

#include "fileutils/pattern.h"

// One remembered pattern: the text last compiled and its compiled form.
struct answer_pattern_cache {
    char* text = nullptr;
    pattern_buffer compiled{};
};

// Reads one line from standard input; true when it is a yes answer.
bool answer_is_yes();
// 1 for yes, 0 for no, -1 for neither or when a pattern cannot be compiled.
int classify_answer(const char* reply);
// The pattern text: the locale item or the catalogue's translation of the
// built-in pattern, as the POSIX flag decides.
const char* answer_pattern(const char* built_in, int locale_item, bool posix);
// 1 when the reply matches, 0 when not, -1 when the pattern cannot be
// copied or compiled.
int answer_pattern_match(const char* reply, const char* pattern, answer_pattern_cache& cache);
