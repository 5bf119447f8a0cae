#include "diagnostics/heap_vector.h"

#include <gtest/gtest.h>

TEST(HeapVector, GrowsByTheSharedRule)
{
    heap_vector<int> vector;
    std::vector<std::uint32_t> allocations;
    for (int i = 0; i < 20; ++i) {
        vector.push(i);
        if (allocations.empty() || allocations.back() != vector.allocated())
            allocations.push_back(vector.allocated());
    }
    EXPECT_EQ(allocations, (std::vector<std::uint32_t>{4, 8, 16, 24}));
    vector.release();
}
