// The compile driver behind both compile entry points.
#pragma once

#include <cstdint>

struct pattern_buffer;

// A pattern with back-references also gets its relaxed form (automaton.h),
// unless relax_backrefs asks for that form itself.
int pattern_compile_internal(pattern_buffer* buffer, const char* pattern, std::int64_t length, std::uint64_t syntax,
                             bool relax_backrefs = false);
