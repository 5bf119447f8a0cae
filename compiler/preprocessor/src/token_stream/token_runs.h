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
