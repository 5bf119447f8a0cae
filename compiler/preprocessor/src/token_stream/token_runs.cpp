/*
 * Stores tokens in linked arrays of slots and moves the engine's position through them. The
 * position is cur_run, cur_run_first and cur_token, which have to change together. Walking forward
 * creates missing runs, which then stay linked for reuse until free_token_runs.
 */
#include "token_stream/token_runs.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>

// prev is left unset; next_token_run fills it in, and any other caller has to do so itself.
void init_token_run(token_run* run, std::size_t slots)
{
    run->base = static_cast<pp_token*>(malloc_or_exit(slots * sizeof(pp_token)));
    run->limit = run->base + slots;
    run->next = nullptr;
}

token_run* next_token_run(token_run* run)
{
    if (run->next == nullptr) {
        auto* fresh = static_cast<token_run*>(malloc_or_exit(sizeof(token_run)));
        init_token_run(fresh, TOKEN_RUN_SLOTS);
        fresh->prev = run;
        run->next = fresh;
    }
    return run->next;
}

void set_current_token_run(cpp_engine* engine, token_run* run)
{
    engine->cur_run = run;
    engine->cur_run_first = run->base;
    engine->cur_token = run->base;
}

// The first run's record is not freed, only its slots; later runs lose both.
void free_token_runs(token_run* first)
{
    token_run* run = first->next;
    std::free(first->base);
    first->base = first->limit = nullptr;
    first->next = nullptr;
    while (run != nullptr) {
        token_run* next = run->next;
        std::free(run->base);
        std::free(run);
        run = next;
    }
}

void step_back_lexed_tokens(cpp_engine* engine, unsigned count)
{
    cpp_internals(engine)->lookahead_count += count;
    while (count-- > 0) {
        --engine->cur_token;
        token_run* run = engine->cur_run;
        // The start of a run is restated as the end of the previous one, so the next decrement
        // lands on that run's last slot.
        if (engine->cur_token == run->base && run->prev != nullptr) {
            engine->cur_run = run->prev;
            engine->cur_run_first = run->prev->base;
            engine->cur_token = run->prev->limit;
        }
    }
}

run_slot following_slot(run_slot slot)
{
    // The result is never limit: after slot 249 of a 250-slot run comes slot 0 of the next.
    if (slot.token + 1 != slot.run->limit)
        return {slot.run, slot.token + 1};
    token_run* next = next_token_run(slot.run);
    return {next, next->base};
}

run_slot preceding_slot(run_slot slot)
{
    if (slot.token != slot.run->base)
        return {slot.run, slot.token - 1};
    return {slot.run->prev, slot.run->prev->limit - 1};
}

void copy_slots(run_slot to, run_slot from, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        *to.token = *from.token;
        // Stepping past the last token could create a run that nothing fills.
        if (i + 1 < count) {
            to = following_slot(to);
            from = following_slot(from);
        }
    }
}

void continue_after_slot(cpp_engine* engine, run_slot slot)
{
    engine->cur_run = slot.run;
    engine->cur_run_first = slot.run->base;
    // This may equal the run's limit; the next run is not entered here.
    engine->cur_token = slot.token + 1;
}
