/*
 * Drives the allocator through a zero-initialised state and checks which blocks end up on its free
 * list, then tests growing vectors and mapped file views. Some tests seed the list directly with
 * stack_trace_free_list_insert so that sizes and order are known, while others start from fresh
 * memory. gtest builds a new fixture for each test, so no list carries over. List nodes are
 * written into the freed blocks themselves, which is why node addresses are compared with buffer
 * addresses.
 */
#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include "allocator.h"

namespace {

void ignore_error(void*, const char*, int) {}

struct AllocatorTest : testing::Test {
    stack_trace_state state{};

    size_t free_nodes()
    {
        size_t n = 0;
        for (stack_trace_free_node* node = state.free_list; node != nullptr; node = node->next)
            ++n;
        return n;
    }
};

TEST_F(AllocatorTest, SmallBlocksAreNotKept)
{
    alignas(16) char block[8];
    stack_trace_free(&state, block, sizeof block, ignore_error, nullptr);
    EXPECT_EQ(state.free_list, nullptr);
}

// The seeded sizes run 32, 64 up to 512, so blocks[0] is the smallest. Freeing 32 bytes does not
// beat it and the block is dropped; freeing 33 evicts blocks[0] and puts the new block at the
// head. The count stays 16 both times.
TEST_F(AllocatorTest, FullListDropsBlocksNoLargerThanItsSmallest)
{
    alignas(16) static char blocks[16][512];
    for (int i = 0; i < 16; ++i)
        stack_trace_free_list_insert(&state, blocks[i], 32 + static_cast<size_t>(i) * 32);
    alignas(16) static char extra[64];
    stack_trace_free(&state, extra, 32, ignore_error, nullptr);
    EXPECT_EQ(free_nodes(), 16u);
    EXPECT_NE(static_cast<void*>(state.free_list), static_cast<void*>(extra));

    stack_trace_free(&state, extra, 33, ignore_error, nullptr);
    EXPECT_EQ(free_nodes(), 16u);
    EXPECT_EQ(static_cast<void*>(state.free_list), static_cast<void*>(extra));
    for (stack_trace_free_node* node = state.free_list; node != nullptr; node = node->next)
        EXPECT_NE(static_cast<void*>(node), static_cast<void*>(blocks[0]));
}

// The rest after a split is kept only if it can hold a list node: 56 - 40 leaves 16 bytes, which
// go back on the list, while 48 - 40 leaves 8, which do not.
TEST_F(AllocatorTest, FirstFitSplitsOnlyUsefulRests)
{
    alignas(16) static char node56[56];
    stack_trace_free_list_insert(&state, node56, 56);
    EXPECT_EQ(stack_trace_alloc(&state, 40, ignore_error, nullptr), node56);
    ASSERT_NE(state.free_list, nullptr);
    EXPECT_EQ(static_cast<void*>(state.free_list), static_cast<void*>(node56 + 40));
    EXPECT_EQ(state.free_list->size, 16u);

    // Forgets the 16-byte rest, or the final check for an empty list would fail.
    state.free_list = nullptr;
    alignas(16) static char node48[48];
    stack_trace_free_list_insert(&state, node48, 48);
    EXPECT_EQ(stack_trace_alloc(&state, 40, ignore_error, nullptr), node48);
    EXPECT_EQ(state.free_list, nullptr);
}

TEST_F(AllocatorTest, FreshPagesLeaveTheirRestOnTheFreeList)
{
    void* block = stack_trace_alloc(&state, 100, ignore_error, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
    ASSERT_NE(state.free_list, nullptr);
    // 100 is rounded up to 104, the next multiple of 8; a 4096-byte page then leaves 3992.
    EXPECT_EQ(static_cast<void*>(state.free_list), static_cast<char*>(block) + 104);
    EXPECT_EQ(state.free_list->size, static_cast<size_t>(getpagesize()) - 104);
}

TEST_F(AllocatorTest, LargeAlignedBlocksGoBackToTheSystem)
{
    size_t size = 65536;
    void* block = stack_trace_alloc(&state, size, ignore_error, nullptr);
    ASSERT_NE(block, nullptr);
    stack_trace_free(&state, block, size, ignore_error, nullptr);
    EXPECT_EQ(state.free_list, nullptr);

    // The same size at an address off the page boundary is kept.
    char* pages = static_cast<char*>(stack_trace_alloc(&state, size + 4096, ignore_error, nullptr));
    ASSERT_NE(pages, nullptr);
    // The range ends at pages + 65544, still inside the 69632 bytes allocated.
    stack_trace_free(&state, pages + 8, size, ignore_error, nullptr);
    EXPECT_EQ(static_cast<void*>(state.free_list), static_cast<void*>(pages + 8));
}

TEST_F(AllocatorTest, VectorsGrowSixteenfoldFirstAndKeepTheirContents)
{
    stack_trace_vector vector{};
    auto* first = static_cast<char*>(stack_trace_vector_extend(&state, 24, ignore_error, nullptr, &vector));
    ASSERT_NE(first, nullptr);
    // The first extension reserves 16 * 24 = 384 bytes.
    EXPECT_EQ(vector.used + vector.spare, 384u);
    // 23 letters and the terminating null make 24 bytes.
    memcpy(first, "abcdefghijklmnopqrstuvw", 24);
    for (int i = 0; i < 200; ++i)
        ASSERT_NE(stack_trace_vector_extend(&state, 24, ignore_error, nullptr, &vector), nullptr);
    EXPECT_EQ(vector.used, 201u * 24);
    // Read through vector.base, since growth past 384 bytes may have moved the contents away from
    // first.
    EXPECT_EQ(memcmp(vector.base, "abcdefghijklmnopqrstuvw", 24), 0);

    void* contents = stack_trace_vector_detach(&state, &vector, ignore_error, nullptr);
    EXPECT_EQ(vector.used, 0u);
    // Detaching leaves the spare bytes with the vector, so its base now points just past the 4824
    // detached bytes.
    EXPECT_EQ(vector.base, static_cast<char*>(contents) + 201 * 24);
    stack_trace_vector_shrink(&state, &vector, ignore_error, nullptr);
    EXPECT_EQ(vector.spare, 0u);
    EXPECT_EQ(vector.base, nullptr);
}

TEST(FileViewTest, MapsThePageThatHoldsTheRange)
{
    char path[] = "/tmp/stacktrace-view.XXXXXX";
    int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    // The open descriptor keeps the file usable after its name is gone.
    unlink(path);
    char bytes[8192];
    for (size_t i = 0; i < sizeof bytes; ++i)
        bytes[i] = static_cast<char>(i * 7);
    ASSERT_EQ(write(descriptor, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
    stack_trace_view view;
    // Offset 4100 is 4 bytes into the second 4096-byte page, so the view starts at that page and
    // data points 4 bytes in.
    ASSERT_EQ(stack_trace_map_view(descriptor, 4100, 10, ignore_error, nullptr, &view), 1);
    if (getpagesize() == 4096) {
        EXPECT_EQ(view.length, 4096u);
        EXPECT_EQ(static_cast<const char*>(view.data), static_cast<char*>(view.base) + 4);
    }
    EXPECT_EQ(memcmp(view.data, bytes + 4100, 10), 0);
    stack_trace_unmap_view(&view, ignore_error, nullptr);
    close(descriptor);
}

}  // namespace
