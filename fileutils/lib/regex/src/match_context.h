// Per-call matching state.
#pragma once

#include "automaton.h"
#include "pattern_input.h"

#include <cstdint>
#include <vector>

struct match_context {
  pattern_input input;
  pattern_automaton *automaton = nullptr;
  int exec_flags = 0;
  std::int64_t match_last = -1;
  node_index last_node = -1;
  // State reached at each position of the input window, whose start is
  // the candidate.
  std::vector<automaton_state *> state_log;
  bool has_state_log = false;
  std::int64_t state_log_top = 0;
  std::int64_t max_element_length = 1;
  // Work done by the back-reference search in this call, against a budget.
  std::int64_t backtrack_steps = 0;

  unsigned context_at(std::int64_t index) const {
    return pattern_input_context_at(input, index, exec_flags);
  }
};
