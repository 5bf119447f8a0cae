// The one-time decision for a loop end: whether the loop can never need to
// give back what it matched, so its failure points need not last.
#ifndef TARVEL_SUPPORT_REGEX_LOOP_END_DECISION_H
#define TARVEL_SUPPORT_REGEX_LOOP_END_DECISION_H

#include <cstdint>

// For the op_maybe_pop_jump at `at`: true when it may become
// op_pop_failure_jump, false when it must become op_jump.
bool loop_never_gives_back(const unsigned char* program, std::int64_t end, std::int64_t at, bool anchors_at_newline);

#endif
