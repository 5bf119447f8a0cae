// Storage for long lines and deeply nested invocations grows with the input,
// not with its square.

#include "macro_fixture.h"

namespace {

class memory_test : public macro_fixture {
protected:
    std::size_t runs_in_chain()
    {
        std::size_t runs = 0;
        for (const token_run* run = &internals()->base_run; run != nullptr; run = run->next)
            ++runs;
        return runs;
    }

    // Data bytes of every pool buffer the engine holds.
    std::size_t pool_bytes()
    {
        std::size_t bytes = 0;
        for (const pool_buffer* chain :
             {internals()->aligned_pool, internals()->unaligned_pool, internals()->free_pools})
            for (const pool_buffer* buffer = chain; buffer != nullptr; buffer = buffer->next)
                bytes += static_cast<std::size_t>(buffer->limit - buffer->base);
        return bytes;
    }

    // Token slots of every macro map.
    std::size_t macro_map_slots()
    {
        std::size_t slots = 0;
        for (std::uint32_t i = 0; i < maps.macro_used; ++i)
            slots += maps.macro_maps[i].token_count;
        return slots;
    }

    struct storage {
        std::size_t pool_bytes;
        std::size_t macro_map_slots;
    };

    // What expanding f nested depth times takes in a fresh engine.
    storage storage_for_nesting(unsigned depth)
    {
        select(LANG_VAM_C17);
        EXPECT_TRUE(define("f(x) x"));
        std::string call;
        for (unsigned i = 0; i < depth; ++i)
            call += "f(";
        call += "1";
        call.append(depth, ')');
        EXPECT_EQ(expand(call), "1");
        return {pool_bytes(), macro_map_slots()};
    }
};

TEST_F(memory_test, a_long_line_reuses_its_token_slots)
{
    std::string line;
    for (int i = 0; i < 10000; ++i)
        line += "a + ";
    ASSERT_TRUE(define("a 1"));
    expand(line + "a");
    EXPECT_LE(runs_in_chain(), 2u);
}

TEST_F(memory_test, expansions_on_one_line_add_no_token_slots)
{
    // X12 is 4,096 tokens from 8,191 expansions, all on one line: each
    // expansion's padding is one of the engine's own, not a new slot.
    ASSERT_TRUE(define("X0 x"));
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(define("X" + std::to_string(i) + " X" + std::to_string(i - 1) + " X" + std::to_string(i - 1)));
    const std::string expansion = expand("X12");
    EXPECT_EQ(expansion.size(), 2 * 4096u - 1);
    EXPECT_LE(runs_in_chain(), 2u);
}

TEST_F(memory_test, nested_invocations_take_storage_in_proportion_to_their_depth)
{
    const storage shallow = storage_for_nesting(500);
    const storage deep = storage_for_nesting(1500);
    EXPECT_LT(deep.pool_bytes, 4 * shallow.pool_bytes)
        << shallow.pool_bytes << " pool bytes at depth 500, " << deep.pool_bytes << " at 1500";
    // Each level's expansion holds a few tokens, not the padding of every
    // level inside it.
    EXPECT_LT(deep.macro_map_slots, 4 * shallow.macro_map_slots)
        << shallow.macro_map_slots << " map slots at depth 500, " << deep.macro_map_slots << " at 1500";
}

}  // namespace
