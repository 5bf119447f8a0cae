// The compile driver behind both compile entry points.
#pragma once

#include <cstdint>

struct pattern_buffer;

int pattern_compile_internal(pattern_buffer *buffer, const char *pattern,
                             std::int64_t length, std::uint64_t syntax);
