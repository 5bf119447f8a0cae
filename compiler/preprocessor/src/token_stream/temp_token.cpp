#include "token_stream/token_stream.h"

#include "token_stream/token_runs.h"

#include <algorithm>
#include <cstring>

namespace {

location_t previous_location(const cpp_engine* engine)
{
    const token_run* run = engine->cur_run;
    if (engine->cur_token != run->base)
        return engine->cur_token[-1].location;
    return run->prev != nullptr ? run->prev->limit[-1].location : 0;
}

}  // namespace

pp_token* cpp_temp_token(cpp_engine* engine)
{
    const location_t location = previous_location(engine);
    token_run* run = engine->cur_run;
    const auto room = static_cast<std::size_t>(run->limit - engine->cur_token);
    const std::size_t ahead = cpp_internals(engine)->lookahead_count;
    // Tokens lexed ahead move up one slot, into the next run when needed.
    if (ahead != 0) {
        if (room <= ahead) {
            token_run* next = next_token_run(run);
            if (room < ahead)
                std::memmove(next->base + 1, next->base, (ahead - room) * sizeof(pp_token));
            next->base[0] = run->limit[-1];
        }
        if (room > 1)
            std::memmove(engine->cur_token + 1, engine->cur_token, std::min(ahead, room - 1) * sizeof(pp_token));
    }
    if (room == 0)
        set_current_token_run(engine, next_token_run(run));
    pp_token* result = engine->cur_token++;
    result->location = location;
    return result;
}
