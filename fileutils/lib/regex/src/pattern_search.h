// The matcher behind both search interfaces.
#pragma once

#include "growable_array.h"
#include "match_context.h"

#include "fileutils/pattern.h"

#include <cstddef>
#include <cstdint>

// For each optional repetition of a group under way, the spans its pass
// began with: an empty pass after a completed one restores them.
using previous_spans = growable_array<match_span, 8>;

// Tries start positions from `start` towards `last_start`; reads nothing at
// or beyond `stop`. Returns PATTERN_OK, REG_NOMATCH or REG_ESPACE. The work
// charged against the back-reference budget goes to `work_done` when given
// (past a budget when it ran out).
int pattern_search_internal(const pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                            std::int64_t last_start, std::int64_t stop, std::size_t span_count, match_span* spans,
                            int eflags, std::int64_t* work_done = nullptr);

// Makes a converted position of the window readable (inside the valid
// window, or the end of the text); 0 or an error code.
int pattern_ensure_window(match_context& match, std::int64_t position);
// The same, and clears the state log from its top up to the position.
int pattern_prepare_log(match_context& match, std::int64_t position);

// Returned by the register walk when it finds no way to the accepted end
// node (epsilon loops it cannot leave); the caller then walks again,
// going back to earlier choices.
inline constexpr int PATTERN_WALK_STUCK = -1;

// Pruning of the state log to the path that reaches the accepted end, and
// the assignment of group spans along it (positions of the input window).
int pattern_prune_and_assign(match_context& match, const pattern_buffer& buffer, std::size_t span_count,
                             match_span* spans, bool prune, bool assign);

// Whether the walk reached the match end: the accepted end node, or another
// end node that the log holds there and whose conditions hold.
bool pattern_ends_match(const match_context& match, node_index node, std::int64_t position);

// The group spans after passing a group's open or close node.
void pattern_update_spans(const pattern_automaton& dfa, node_index node, std::int64_t position,
                          std::vector<match_span>& spans, previous_spans& previous);
// Sizes the previous spans for the automaton's groups, none kept; throws
// std::bad_alloc when memory runs out.
void pattern_reset_previous(const pattern_automaton& dfa, previous_spans& previous);

// The span walk over a pruned log from the start to (last node, match
// end), going back to the last open choice at a dead end when backtracking
// is allowed; REG_NOMATCH when no path through the log holds.
int pattern_walk_with_backtracking(match_context& match, std::size_t span_count, match_span* spans, bool backtrack);

// Returned by the direct walk when it gave up within its step limit, and
// when it met an end before its bound was known.
inline constexpr int PATTERN_WALK_UNDECIDED = -3;
inline constexpr int PATTERN_WALK_NEEDS_BOUND = -4;

// The span walk without a log, for a pattern with back-references: every
// path from the candidate is followed in the order of preference, each
// point once, and the first one to the furthest end up to `bound` gives
// the match (`match_last` and the spans). REG_NOMATCH when no path ends;
// PATTERN_WALK_UNDECIDED past `step_limit` steps or the walk's memory;
// PATTERN_WALK_NEEDS_BOUND at the first end when `bound` is not known to
// hold no match can pass.
int pattern_walk_directly(match_context& match, std::int64_t bound, bool bound_known, std::int64_t step_limit,
                          std::size_t span_count, match_span* out);

// Patterns with back-references: pruning that tries shorter ends when the
// cached resolutions admit no consistent path, then the span walk with
// backtracking.
int pattern_prune_backrefs_and_assign(match_context& match, std::size_t span_count, match_span* spans);
