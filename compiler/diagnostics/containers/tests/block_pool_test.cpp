/*
 * Tests the chunk pool, the collector-free allocation functions and the consistency check handler.
 * Chunks are built with the header field that freeing reads, and the pool is emptied around each
 * pool test because its list is shared by the whole process. Failures that end the program are
 * checked with death tests.
 */
#include "containers/block_pool.h"

#include "containers/container_checks.h"
#include "containers/heap_vector.h"
#include "support/obstack.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A chunk as an obstack makes it: its header records its end.
void* make_chunk(std::size_t size)
{
    void* chunk = fixed_block_alloc(size);
    static_cast<obstack_chunk*>(chunk)->limit = static_cast<char*>(chunk) + size;
    return chunk;
}

class BlockPool : public ::testing::Test {
protected:
    void SetUp() override { fixed_block_trim(0); }
    void TearDown() override { fixed_block_trim(0); }
};

}  // namespace

TEST_F(BlockPool, ReusesFreed64KiBChunks)
{
    void* chunk = make_chunk(65536);
    fixed_block_free(chunk);
    EXPECT_EQ(fixed_block_free_count(), 1u);
    // The chunk leaves the list again, so the test owns it and must free it.
    EXPECT_EQ(fixed_block_alloc(65536), chunk);
    EXPECT_EQ(fixed_block_free_count(), 0u);
    std::free(chunk);
}

TEST_F(BlockPool, OtherSizesBypassTheList)
{
    // With a chunk waiting on the list, sizes one byte below and above must still not receive it.
    void* pooled = make_chunk(65536);
    fixed_block_free(pooled);
    void* smaller = fixed_block_alloc(65535);
    void* larger = fixed_block_alloc(65537);
    EXPECT_NE(smaller, pooled);
    EXPECT_NE(larger, pooled);
    EXPECT_EQ(fixed_block_free_count(), 1u);
    std::free(smaller);
    std::free(larger);
    fixed_block_free(make_chunk(4064));
    EXPECT_EQ(fixed_block_free_count(), 1u) << "a 4064-byte chunk is freed, not kept";
}

TEST_F(BlockPool, TrimKeepsTheMostRecentlyFreed)
{
    void* chunks[3] = {make_chunk(65536), make_chunk(65536), make_chunk(65536)};
    for (void* chunk : chunks)
        fixed_block_free(chunk);
    EXPECT_EQ(fixed_block_free_count(), 3u);
    fixed_block_trim(1);
    EXPECT_EQ(fixed_block_free_count(), 1u);
    // The list is last in, first out: the third chunk is kept, and trimming has already freed the
    // other two.
    EXPECT_EQ(fixed_block_alloc(65536), chunks[2]);
    std::free(chunks[2]);
}

TEST_F(BlockPool, ServesAsObstackChunkFunctions)
{
    obstack stack;
    obstack_init_sized(&stack, 65536, 0, fixed_block_alloc, fixed_block_free);
    void* first_chunk = stack.chunk;
    obstack_release_to(&stack, nullptr);
    EXPECT_EQ(fixed_block_free_count(), 1u);
    // The second obstack asks for the same size and gets the chunk the first one released.
    obstack_init_sized(&stack, 65536, 0, fixed_block_alloc, fixed_block_free);
    EXPECT_EQ(static_cast<void*>(stack.chunk), first_chunk);
    obstack_release_to(&stack, nullptr);
}

TEST(NoCollector, PlainAllocation)
{
    auto* block = static_cast<unsigned char*>(tovgc_internal_cleared_alloc(32, nullptr, 0, 0));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(block[i], 0);
    // The block may move, so the returned pointer replaces the old one.
    block = static_cast<unsigned char*>(tovgc_resize(block, 64));
    block[63] = 1;
    tovgc_release(block);
    tovgc_release(tovgc_internal_alloc(8, nullptr, 8, 1));
    EXPECT_EQ(tovgc_allocation_size(100), 100u);
    tovgc_collect();
    tovgc_trim();
}

TEST(NoCollectorDeath, AFinaliserIsAProgramError)
{
    auto finaliser = [](void*) {};
    EXPECT_DEATH(tovgc_internal_alloc(8, finaliser, 8, 1),
                 "internal compiler error: in tovgc_internal_alloc, at tovgc-none:47");
    EXPECT_DEATH(tovgc_internal_cleared_alloc(8, finaliser, 8, 1),
                 "internal compiler error: in tovgc_internal_cleared_alloc, at tovgc-none:55");
}

TEST(ContainerChecks, TheHandlerCanBeReplaced)
{
    // The statement runs in a child process, so the replaced handler does not reach other tests. 3
    // is not below 2, so the check fails, and the handler exits with 4 before
    // container_check_failed can abort.
    EXPECT_EXIT(
        {
            container_check_handler = [](const char* file, int line, const char* function) {
                std::fprintf(stderr, "%s|%d|%s\n", file, line, function);
                std::exit(4);
            };
            calculate_allocation_1(3, 2);
        },
        ::testing::ExitedWithCode(4), "vec\\|153\\|calculate_allocation_1");
}
