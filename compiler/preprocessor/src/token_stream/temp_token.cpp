#include "token_stream/token_stream.h"

#include "token_stream/token_runs.h"

namespace {

location_t previous_location(const cpp_engine* engine)
{
    const token_run* run = engine->cur_run;
    if (engine->cur_token != run->base)
        return engine->cur_token[-1].location;
    return run->prev != nullptr ? run->prev->limit[-1].location : 0;
}

// Moves the count tokens from start on up by one slot, across as many runs
// as they fill, creating a run for the last one when needed.
void shift_up_one_slot(run_slot start, unsigned count)
{
    run_slot to = start;
    for (unsigned i = 0; i < count; ++i)
        to = following_slot(to);
    for (unsigned i = 0; i < count; ++i) {
        const run_slot from = preceding_slot(to);
        *to.token = *from.token;
        to = from;
    }
}

}  // namespace

pp_token* cpp_temp_token(cpp_engine* engine)
{
    const location_t location = previous_location(engine);
    if (engine->cur_token == engine->cur_run->limit)
        set_current_token_run(engine, next_token_run(engine->cur_run));
    // Tokens lexed ahead make room for the new slot.
    shift_up_one_slot({engine->cur_run, engine->cur_token}, cpp_internals(engine)->lookahead_count);
    pp_token* result = engine->cur_token++;
    result->location = location;
    return result;
}
