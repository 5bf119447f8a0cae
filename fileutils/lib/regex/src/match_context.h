// Per-call matching state.
#pragma once

#include "automaton.h"
#include "pattern_input.h"

#include <cstdint>
#include <vector>

struct backref_resolution;

struct match_context {
    pattern_input input;
    pattern_automaton* automaton = nullptr;
    int exec_flags = 0;
    std::int64_t match_last = -1;
    node_index last_node = -1;
    // State reached at each position of the input window, whose start is
    // the candidate.
    std::vector<automaton_state*> state_log;
    bool has_state_log = false;
    std::int64_t state_log_top = 0;
    std::int64_t max_element_length = 1;
    // Cached back-reference resolutions of the current candidate.
    backref_resolution* backrefs = nullptr;
    // Work done by sifting and walking with back-references in this call,
    // against a budget for each candidate and one for the call.
    std::int64_t backtrack_steps = 0;
    std::int64_t candidate_first_step = 0;
    std::int64_t call_work_limit = 0;
    // Steps left to walks of candidates without a log in this call.
    std::int64_t direct_steps_left = 0;
    // The last run of a loop like "[a-z]*" that a direct walk took with no
    // way out on the way: its epsilon node, and from and to as subject
    // offsets. A later walk from inside the run goes to its end at once.
    node_index loop_run_node = -1;
    std::int64_t loop_run_from = 0;
    std::int64_t loop_run_to = 0;

    unsigned context_at(std::int64_t index) const { return pattern_input_context_at(input, index, exec_flags); }
};

// Steps of resolving, sifting and walking one candidate may take before
// REG_ESPACE: some 20-60 ms.
inline constexpr std::int64_t PATTERN_WORK_LIMIT = std::int64_t{1} << 22;
// A whole search may take as much again for each byte of the subject, so
// that a long text of ordinary candidates is searched to its end.
inline constexpr std::int64_t PATTERN_WORK_PER_BYTE = 128;

inline std::int64_t pattern_call_work_limit(std::int64_t subject_length)
{
    return PATTERN_WORK_LIMIT + PATTERN_WORK_PER_BYTE * subject_length;
}

inline bool pattern_work_exhausted(const match_context& match)
{
    return match.backtrack_steps - match.candidate_first_step > PATTERN_WORK_LIMIT ||
           match.backtrack_steps > match.call_work_limit;
}

inline void pattern_charge_work(match_context& match, std::int64_t amount = 1)
{
    match.backtrack_steps += amount;
    if (pattern_work_exhausted(match))
        throw pattern_space_exhausted{};
}
