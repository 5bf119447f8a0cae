// Helpers shared by the engine's tests: compile-and-match in one call and
// spans written as "(s,e)(s,e)".
#pragma once

#include "fileutils/pattern.h"

#include <string>

// Spans of a match as "(0,3)(1,2)(?,?)", "NOMATCH", or "E<code>" when the
// pattern does not compile.
std::string match_text(const std::string& pattern, int cflags, const std::string& subject, int eflags = 0,
                       std::size_t spans_wanted = 0);
std::string spans_text(const match_span* spans, std::size_t count);
