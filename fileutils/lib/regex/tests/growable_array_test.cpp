// The inline-room array behind the walk's previous spans.
#include "growable_array.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace {

using small_array = growable_array<std::int64_t, 4>;

void fill(small_array& array)
{
    for (std::size_t i = 0; i < array.count; ++i)
        array[i] = static_cast<std::int64_t>(i * 10);
}

}  // namespace

TEST(GrowableArray, GrowsFromTheInlineRoomKeepingElements)
{
    small_array array;
    ASSERT_TRUE(growable_array_resize(array, 3));
    fill(array);
    EXPECT_EQ(array.elements, array.inline_room);
    EXPECT_EQ(array.capacity, 4u);

    // Nine elements do not fit in the four inline places, so the storage moves out, and the old
    // values must come along.
    ASSERT_TRUE(growable_array_resize(array, 9));
    EXPECT_NE(array.elements, array.inline_room);
    EXPECT_EQ(array.count, 9u);
    EXPECT_EQ(array.capacity, 9u);
    EXPECT_EQ(array[2], 20);

    ASSERT_TRUE(growable_array_resize(array, 100));
    EXPECT_EQ(array[1], 10);
    // Shrinking changes only the count; the room for 100 is kept.
    ASSERT_TRUE(growable_array_resize(array, 2));
    EXPECT_EQ(array.count, 2u);
    EXPECT_EQ(array.capacity, 100u);
}

TEST(GrowableArray, OverflowingSizeFailsWithENOMEM)
{
    small_array array;
    ASSERT_TRUE(growable_array_resize(array, 2));
    errno = 0;
    // At 8 bytes each, SIZE_MAX / 4 elements need about twice SIZE_MAX bytes, which size_t cannot
    // hold. The count must stay as it was.
    EXPECT_FALSE(growable_array_resize(array, SIZE_MAX / 4));
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(array.count, 2u);
}

TEST(GrowableArray, CopiesAndMovesOwnTheirStorage)
{
    // 3 elements fit in the inline room and 12 do not, so both kinds of storage are copied and
    // moved.
    for (std::size_t size : {3u, 12u}) {
        SCOPED_TRACE(size);
        small_array original;
        ASSERT_TRUE(growable_array_resize(original, size));
        fill(original);
        small_array copy = original;
        copy[1] = -1;
        EXPECT_EQ(original[1], 10);
        EXPECT_EQ(copy.count, size);

        small_array moved = std::move(copy);
        EXPECT_EQ(moved[1], -1);
        EXPECT_EQ(moved[2], 20);
        // A small array must point at its own inline room after a move, not at that of the source.
        EXPECT_EQ(moved.elements == moved.inline_room, size <= 4);
        EXPECT_EQ(copy.count, 0u);

        original = moved;
        EXPECT_EQ(original[1], -1);
    }
}
