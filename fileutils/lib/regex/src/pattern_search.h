// The matcher behind both search interfaces.
#pragma once

#include "match_context.h"

#include <cstddef>
#include <cstdint>

struct pattern_buffer;
struct match_span;

// Tries start positions from `start` towards `last_start`; reads nothing at
// or beyond `stop`. Returns PATTERN_OK, REG_NOMATCH or REG_ESPACE.
int pattern_search_internal(const pattern_buffer *buffer, const char *subject,
                            std::int64_t length, std::int64_t start,
                            std::int64_t last_start, std::int64_t stop,
                            std::size_t span_count, match_span *spans, int eflags);

// Returned by the register walk when it finds no way to the accepted end
// node (epsilon loops it cannot leave); the caller then takes the path from
// the depth-first search.
inline constexpr int PATTERN_WALK_STUCK = -1;

// Pruning of the state log to the path that reaches the accepted end, and
// the assignment of group spans along it (positions of the input window).
int pattern_prune_and_assign(match_context &match, const pattern_buffer &buffer,
                             std::size_t span_count, match_span *spans,
                             bool prune, bool assign);

// Patterns with back-references: a search of the paths from one start
// position, leftmost-longest, filling the spans of the preferred path.
int pattern_backtrack_at(match_context &match, const pattern_buffer &buffer,
                         std::int64_t candidate, std::size_t span_count,
                         match_span *spans);
