/*
 * Tests heap_vector and its inline variant: how capacity grows, when elements move from inline
 * storage to the heap, and what the editing operations leave behind. Growth is checked both
 * through calculate_allocation_1 directly and through the capacities seen while pushing.
 */
#include "containers/heap_vector.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records each new capacity once, so the result is the growth sequence, beginning with the
// capacity after the first push.
std::vector<std::uint32_t> allocations_while_pushing(heap_vector<int>& vector, int count)
{
    std::vector<std::uint32_t> allocations;
    for (int i = 0; i < count; ++i) {
        vector.push(i);
        if (allocations.empty() || allocations.back() != vector.allocated())
            allocations.push_back(vector.allocated());
    }
    return allocations;
}

int compare_ints(const void* a, const void* b)
{
    int x = *static_cast<const int*>(a);
    int y = *static_cast<const int*>(b);
    // Gives -1, 0 or 1 without subtracting the values, which could overflow.
    return (x > y) - (x < y);
}

}  // namespace

TEST(HeapVector, GrowsByTheSharedRule)
{
    heap_vector<int> vector;
    EXPECT_EQ(vector.block(), nullptr) << "an empty vector has no block";
    // From 0 comes 4, then doubling to 8 and 16, then half as much again: 24, which holds all 20.
    EXPECT_EQ(allocations_while_pushing(vector, 20), (std::vector<std::uint32_t>{4, 8, 16, 24}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(vector[i], i);
    EXPECT_EQ(vector.length(), 20u);
    heap_vector<int> larger;
    // The 82nd element forces the step from 81 to 81 * 3 / 2 = 121, rounded down.
    EXPECT_EQ(allocations_while_pushing(larger, 82), (std::vector<std::uint32_t>{4, 8, 16, 24, 36, 54, 81, 121}));
    heap_vector_release(vector);
    larger.release();
    EXPECT_EQ(vector.block(), nullptr);
}

TEST(HeapVector, CalculateAllocation)
{
    struct {
        // 15 would grow to 30 and 0 to 4, but the larger requests of 100 and 9 win.
        std::uint32_t current, wanted, result;
    } const cases[] = {{16, 17, 24}, {15, 100, 100}, {0, 1, 4}, {0, 9, 9}, {4, 5, 8}, {24, 25, 36}, {100, 101, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(calculate_allocation_1(c.current, c.wanted), c.result) << c.current << " " << c.wanted;
}

TEST(HeapVectorDeath, CalculateAllocationNeedsGrowth)
{
    // Equal counts already fail, since the wanted count must be strictly greater.
    EXPECT_DEATH(calculate_allocation_1(8, 8), "internal compiler error: in calculate_allocation_1, at vec:153");
}

TEST(HeapVector, ExactReservation)
{
    heap_vector<long> vector;
    vector.reserve_exact(10);
    EXPECT_EQ(vector.allocated(), 10u);
    EXPECT_EQ(vector.length(), 0u);
    vector.reserve(10);
    EXPECT_EQ(vector.allocated(), 10u) << "room is already there";
    vector.reserve(3);
    vector.release();
    heap_vector<long> grown;
    grown.reserve(9);
    EXPECT_EQ(grown.allocated(), 9u) << "a null vector gets the larger of 4 and the count";
    grown.release();
}

TEST(HeapVector, InlineStorageMovesToTheHeap)
{
    heap_vector_inline<int, 3> small;
    const heap_vector_header* embedded = small.block();
    EXPECT_TRUE(small.uses_inline_storage());
    for (int i = 0; i < 3; ++i)
        small.push(i);
    EXPECT_EQ(small.block(), embedded);
    small.push(3);
    EXPECT_FALSE(small.uses_inline_storage());
    // Leaving inline storage follows the rule for a null vector: the larger of 4 and the 4 needed,
    // not 3 * 2 = 6.
    EXPECT_EQ(small.allocated(), 4u);
    EXPECT_EQ(small.length(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(small[i], i);

    heap_vector_inline<int, 8> eight;
    for (int i = 0; i < 9; ++i)
        eight.push(i);
    // Likewise the larger of 4 and 9, not 8 * 2 = 16.
    EXPECT_EQ(eight.allocated(), 9u);
}

TEST(HeapVector, ReleaseKeepsInlineStorage)
{
    heap_vector_inline<double, 4> vector;
    const heap_vector_header* embedded = vector.block();
    vector.push(1.5);
    vector.release();
    EXPECT_EQ(vector.block(), embedded);
    EXPECT_EQ(vector.length(), 0u);
    EXPECT_EQ(vector.allocated(), 4u);
}

TEST(HeapVector, EditingOperations)
{
    heap_vector<int> vector;
    for (int value : {5, 1, 4, 2, 3})
        vector.push(value);
    vector.sort(compare_ints);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>{1, 2, 3, 4, 5}));
    vector.ordered_remove(1);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>{1, 3, 4, 5}));
    // The last element fills the gap, so 5 lands at the front and the order is lost.
    vector.unordered_remove(0);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>{5, 3, 4}));
    vector.insert(1, 9);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>{5, 9, 3, 4}));
    vector.block_remove(0, 2);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>{3, 4}));
    EXPECT_EQ(vector.last(), 4);
    EXPECT_EQ(vector.pop(), 4);
    std::uint32_t allocated = vector.allocated();
    vector.truncate(0);
    EXPECT_TRUE(vector.is_empty());
    EXPECT_EQ(vector.allocated(), allocated) << "the block never shrinks";
    // The reused block still held earlier values, so zeros show that the new elements are cleared.
    vector.safe_grow_cleared(6);
    EXPECT_EQ(std::vector<int>(vector.begin(), vector.end()), (std::vector<int>(6, 0)));
    vector.release();
}

TEST(HeapVector, OverAlignedElements)
{
    struct alignas(16) wide {
        long a, b;
    };
    heap_vector<wide> vector;
    vector.push({1, 2});
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vector.data()) % 16, 0u);
    // The 16-byte alignment moves the elements from offset 8 to 16 within the block.
    EXPECT_EQ(heap_vector<wide>::elements_offset, 16u);
    EXPECT_EQ(heap_vector<int>::elements_offset, 8u);
    vector.release();
}
