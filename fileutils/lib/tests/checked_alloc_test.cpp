/*
 * Pins down the growth arithmetic, the zero-size results and the exhaustion behaviour of the
 * checked allocation functions. The growth calls take the current count through a pointer and
 * leave the new count there, which is what the tests compare. Cases that end the process run in
 * death-test children, where the exit status and the text on stderr are checked.
 */
#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct Element16 {
    char bytes[16];
};

// The one line of an allocation that fails. A sanitized allocator warns of
// the failure first, on a line of its own.
#if __has_feature(address_sanitizer)
constexpr char exhausted_only[] = "^(==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes\n)?"
                                  "fileutils_support_tests: memory exhausted\n$";
#else
constexpr char exhausted_only[] = "^fileutils_support_tests: memory exhausted\n$";
#endif

// A block that a death-test child still holds when it ends inside a call:
// reachable, as a caller's would be, so a leak checker at exit leaves it be
// (volatile: the store is kept although nothing here reads it back).
void* volatile held_block;

TEST(CheckedAlloc, GrowArrayFromNothingAndFromEight)
{
    // A count of zero starts from 128 bytes' worth of elements: 128 / 16 gives 8, while 128 / 200
    // gives 0 and is raised to 1. An existing count grows by half plus one, so 8 becomes 8 + 4 + 1
    // = 13.
    size_t count = 0;
    void* block = grow_array_or_die(nullptr, &count, 16);
    EXPECT_EQ(count, 8u);
    count = 8;
    block = grow_array_or_die(block, &count, 16);
    EXPECT_EQ(count, 13u);
    free(block);

    count = 0;
    block = grow_array_or_die(nullptr, &count, 200);
    EXPECT_EQ(count, 1u);
    free(block);

    // With a null block, a nonzero count is taken as the wanted size and isn't grown.
    count = 5;
    block = grow_array_or_die(nullptr, &count, 16);
    EXPECT_EQ(count, 5u);
    free(block);
}

TEST(CheckedAlloc, GrowBufferKeepsContents)
{
    size_t size = 0;
    char* block = static_cast<char*>(grow_buffer_or_die(nullptr, &size));
    EXPECT_EQ(size, 128u);
    memset(block, 'x', size);
    // 128 + 64 + 1 gives 193. Byte 127 is the last of the old block, so it shows that all of it
    // was carried over.
    block = static_cast<char*>(grow_buffer_or_die(block, &size));
    EXPECT_EQ(size, 193u);
    EXPECT_EQ(block[127], 'x');
    free(block);
}

TEST(CheckedAlloc, GrowBoundedHasFloorEvenAboveMaximum)
{
    // One 16-byte element is below the 128-byte floor, so the count becomes 128 / 16 = 8. A
    // maximum of -1 means none, and a maximum of 4 doesn't lower the floor.
    int64_t count = 0;
    void* block = grow_array_bounded_or_die(nullptr, &count, 1, -1, sizeof(Element16));
    EXPECT_EQ(count, 8);
    free(block);

    count = 0;
    block = grow_array_bounded_or_die(nullptr, &count, 1, 4, sizeof(Element16));
    EXPECT_EQ(count, 8);
    free(block);

    // Growth is the larger of half the count and the requested increment: 100 + 50 = 150 beats
    // 101, but below, 100 + 70 = 170 beats 150.
    count = 100;
    block = grow_array_bounded_or_die(nullptr, &count, 1, -1, sizeof(Element16));
    EXPECT_EQ(count, 150);
    free(block);

    count = 100;
    block = grow_array_bounded_or_die(nullptr, &count, 70, -1, sizeof(Element16));
    EXPECT_EQ(count, 170);
    free(block);
}

TEST(CheckedAllocDeathTest, GrowBoundedBeyondMaximumEnds)
{
    // At least 10 + 5 = 15 elements are needed and 12 are allowed, so the call ends as if memory
    // had run out.
    EXPECT_EXIT(
        {
            record_program_name("prog");
            int64_t count = 10;
            held_block = alloc_array_or_die(10, sizeof(Element16));
            grow_array_bounded_or_die(held_block, &count, 5, 12, sizeof(Element16));
        },
        testing::ExitedWithCode(1), "^fileutils_support_tests: memory exhausted\n$");
}

TEST(CheckedAllocDeathTest, ExhaustionUsesFailureStatus)
{
    // The status is changed inside the child only, so the cases after this one still see the
    // default of 1.
    EXPECT_EXIT(
        {
            record_program_name("/usr/bin/prog");
            failure_exit_status = 2;
            alloc_or_die(SIZE_MAX / 2);
        },
        testing::ExitedWithCode(2), exhausted_only);
    EXPECT_EXIT(alloc_array_or_die(SIZE_MAX / 4, 8), testing::ExitedWithCode(1), "memory exhausted");
    EXPECT_EXIT(alloc_or_die_signed(-1), testing::ExitedWithCode(1), "memory exhausted");
    // Half as much again as SIZE_MAX - 1 doesn't fit in size_t, so growing ends the process.
    EXPECT_EXIT(
        {
            size_t size = SIZE_MAX - 1;
            grow_buffer_or_die(malloc(1), &size);
        },
        testing::ExitedWithCode(1), "memory exhausted");
}

TEST(CheckedAlloc, ReallocToZero)
{
    // For size zero the plain forms free the block and return null, while the signed forms return
    // a block that the caller must still free.
    void* block = alloc_or_die(10);
    EXPECT_EQ(realloc_or_die(block, 0), nullptr);
    block = realloc_or_die_signed(alloc_or_die(10), 0);
    EXPECT_NE(block, nullptr);
    free(block);
    EXPECT_EQ(realloc_array_or_die(alloc_or_die(10), 0, 4), nullptr);
    block = realloc_array_or_die_signed(alloc_or_die(10), 0, 4);
    EXPECT_NE(block, nullptr);
    free(block);
    block = alloc_array_or_die_signed(0, 0);
    EXPECT_NE(block, nullptr);
    free(block);
}

TEST(CheckedAlloc, Duplicates)
{
    // Three bytes are copied but four compared, which takes in the added terminator.
    char* copy = dup_bytes_nul_or_die("abc", 3);
    EXPECT_EQ(memcmp(copy, "abc", 4), 0);
    free(copy);
    copy = dup_string_or_die("hello");
    EXPECT_STREQ(copy, "hello");
    free(copy);
    copy = static_cast<char*>(dup_bytes_or_die_signed("xy", 2));
    EXPECT_EQ(memcmp(copy, "xy", 2), 0);
    free(copy);

    unsigned char* zeros = static_cast<unsigned char*>(zalloc_or_die_signed(32));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(zeros[i], 0);
    free(zeros);
}

TEST(CheckedAlloc, AlignedSetsErrnoToZero)
{
    errno = EBADF;
    void* block = aligned_alloc_or_die(64, 0);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
    free(block);
    // An alignment below 8 still has to give an address divisible by 8.
    block = aligned_alloc_or_die(1, 3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
    free(block);
}

}  // namespace
