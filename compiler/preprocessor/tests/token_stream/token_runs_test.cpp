/*
 * Checks the runs of 250 tokens that the engine fills, steps back over and squeezes temporary
 * tokens into. Each test emits tokens with rising locations, so with emit(1, n) slot i of the
 * first run holds location i + 1 and a misplaced token shows in its number. After stepping back,
 * locations_ahead() reads the slots still to be replayed without changing the engine.
 */
#include "token_run_fixture.h"

#include "preprocessor/token_stream.h"

namespace {

using token_runs = token_run_fixture;
using locations = std::vector<location_t>;

TEST_F(token_runs, runs_are_added_on_demand_and_kept)
{
    token_run* base = &internals()->base_run;
    emit(1, 260);
    ASSERT_NE(base->next, nullptr);
    EXPECT_EQ(engine->cur_run, base->next);
    EXPECT_EQ(engine->cur_run_first, base->next->base);
    EXPECT_EQ(base->next->prev, base);
    EXPECT_EQ(base->next->limit - base->next->base, 250);
    // Asking again returns the run already linked, so runs are not added twice.
    EXPECT_EQ(next_token_run(base), base->next);
    EXPECT_EQ(base->next->base[9].location, 260u);
}

TEST_F(token_runs, stepping_back_across_runs)
{
    token_run* base = &internals()->base_run;
    emit(1, 260);
    // Ten of the 15 tokens lie in the second run, so the other five take the position back to slot
    // 245 of the first, whose location is 246.
    step_back_lexed_tokens(engine, 15);
    EXPECT_EQ(internals()->lookahead_count, 15u);
    EXPECT_EQ(engine->cur_run, base);
    EXPECT_EQ(engine->cur_run_first, base->base);
    EXPECT_EQ(engine->cur_token, base->base + 245);
    EXPECT_EQ(locations_ahead(15),
              (locations{246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260}));
}

TEST_F(token_runs, stepping_back_to_a_run_start_moves_to_the_previous_run_end)
{
    token_run* base = &internals()->base_run;
    emit(1, 251);
    step_back_lexed_tokens(engine, 1);
    EXPECT_EQ(engine->cur_run, base);
    // The start of the second run and the end of the first are the same place between tokens. The
    // earlier one is chosen, so whoever reads next must check for limit before reading.
    EXPECT_EQ(engine->cur_token, base->limit);
    EXPECT_EQ(locations_ahead(1), locations{251});
}

TEST_F(token_runs, temporary_token_without_look_ahead)
{
    emit(10, 2);
    pp_token* slot = cpp_temp_token(engine);
    EXPECT_EQ(slot, internals()->base_run.base + 2);
    // A temporary token takes the location of the token before it.
    EXPECT_EQ(slot->location, 11u);
    EXPECT_EQ(engine->cur_token, slot + 1);
}

TEST_F(token_runs, temporary_token_keeps_the_tokens_ahead)
{
    emit(1, 5);
    step_back_lexed_tokens(engine, 3);
    // The slot is cut in at the current position: tokens 3, 4 and 5 each move up by one and the
    // count of tokens ahead stays at 3.
    pp_token* slot = cpp_temp_token(engine);
    EXPECT_EQ(slot->location, 2u);
    EXPECT_EQ(internals()->lookahead_count, 3u);
    EXPECT_EQ(locations_ahead(3), (locations{3, 4, 5}));
}

TEST_F(token_runs, temporary_token_pushes_tokens_ahead_into_the_next_run)
{
    emit(1, 251);
    step_back_lexed_tokens(engine, 3);
    // Token 250 held the last slot of the first run, so it moves to the first slot of the second
    // and 251 moves up behind it.
    pp_token* slot = cpp_temp_token(engine);
    EXPECT_EQ(slot, internals()->base_run.base + 248);
    EXPECT_EQ(slot->location, 248u);
    EXPECT_EQ(locations_ahead(3), (locations{249, 250, 251}));
}

TEST_F(token_runs, temporary_token_keeps_tokens_ahead_that_fill_several_runs)
{
    emit(1, 600);
    // The 400 tokens are spread as 50, 250 and 100 over three runs. The last token of each full
    // run has to cross into the next before its slot is overwritten.
    step_back_lexed_tokens(engine, 400);
    pp_token* slot = cpp_temp_token(engine);
    EXPECT_EQ(slot, internals()->base_run.base + 200);
    EXPECT_EQ(slot->location, 200u);
    std::vector<location_t> expected;
    for (location_t location = 201; location <= 600; ++location)
        expected.push_back(location);
    EXPECT_EQ(locations_ahead(400), expected);
}

TEST_F(token_runs, temporary_token_at_the_end_of_a_run)
{
    emit(1, 250);
    pp_token* slot = cpp_temp_token(engine);
    token_run* second = internals()->base_run.next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(slot, second->base);
    // The location still comes from the last token of the run before, although the slot opens a
    // new run.
    EXPECT_EQ(slot->location, 250u);
    EXPECT_EQ(engine->cur_run, second);
    EXPECT_EQ(engine->cur_run_first, second->base);
}

}  // namespace
