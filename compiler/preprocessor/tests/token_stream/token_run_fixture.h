// An engine whose token runs are filled by hand.
#pragma once

#include "engine_fixture.h"

#include "token_stream/token_runs.h"

class token_run_fixture : public engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        make_engine(LANG_VAM_C17);
    }

    // Puts tokens located first, first + 1, ... into the next slots.
    void emit(location_t first, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i) {
            if (engine->cur_token == engine->cur_run->limit)
                set_current_token_run(engine, next_token_run(engine->cur_run));
            *engine->cur_token++ = pp_token{first + i, CPP_NAME, 0, {}};
        }
    }

    // The locations of the next count slots from cur_token, across runs.
    std::vector<location_t> locations_ahead(unsigned count)
    {
        std::vector<location_t> out;
        const token_run* run = engine->cur_run;
        const pp_token* token = engine->cur_token;
        while (out.size() < count) {
            if (token == run->limit) {
                run = run->next;
                token = run->base;
            }
            out.push_back(token++->location);
        }
        return out;
    }
};
