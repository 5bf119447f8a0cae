// Token runs: blocks of token slots, chained, only ever extended.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>

inline constexpr std::size_t TOKEN_RUN_SLOTS = 250;

void init_token_run(token_run* run, std::size_t slots);
// The run after this one, created with TOKEN_RUN_SLOTS slots when missing.
token_run* next_token_run(token_run* run);
// Makes the run current with cur_token at its first slot; keeps the
// diagnostics' view (cur_run_first) in step.
void set_current_token_run(cpp_engine* engine, token_run* run);
// Frees the first run's slots and every later run.
void free_token_runs(token_run* first);
// Gives back the last count tokens lexed in the bottom context.
void step_back_lexed_tokens(cpp_engine* engine, unsigned count);

// One slot in the chain of runs.
struct run_slot {
    token_run* run;
    pp_token* token;
};

// The slot after this one; the next run is created when missing.
run_slot following_slot(run_slot slot);
// The slot before this one, which must exist.
run_slot preceding_slot(run_slot slot);
// Copies count tokens from one stretch of slots to another, first to last.
void copy_slots(run_slot to, run_slot from, unsigned count);
// Makes the slot after this one the current token slot.
void continue_after_slot(cpp_engine* engine, run_slot slot);
