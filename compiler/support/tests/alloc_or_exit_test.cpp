#include "support/alloc_or_exit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(AllocOrExit, ZeroSizesGiveUsableBlocks)
{
    auto* one = static_cast<char*>(malloc_or_exit(0));
    one[0] = 'x';
    std::free(one);
    auto* zeroed = static_cast<char*>(calloc_or_exit(0, 8));
    EXPECT_EQ(zeroed[0], 0);
    std::free(zeroed);
    auto* fresh = static_cast<char*>(realloc_or_exit(nullptr, 10));
    std::memset(fresh, 1, 10);
    std::free(fresh);
}
