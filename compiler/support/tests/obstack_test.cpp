/*
 * Tests the obstack, which builds one growing object at a time at the end of a chunk and moves it
 * to a new chunk when it no longer fits. The fixture passes in chunk functions that log sizes and
 * freed addresses, so tests can tell exactly when chunks come and go. Objects are appended to,
 * closed to fix their address, and released back to an address, which also drops everything newer.
 * The later tests set up their own obstacks for extra arguments, tiny chunks and fatal errors.
 */
#include "support/obstack.h"

#include "support/alloc_or_exit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Chunk functions that record what the obstack asks for.
std::vector<std::size_t> allocated_sizes;
// The addresses here are already freed; tests may count them but not read through them.
std::vector<void*> freed_chunks;

void* recording_alloc(std::size_t size)
{
    allocated_sizes.push_back(size);
    return malloc_or_exit(size);
}

void recording_free(void* chunk)
{
    freed_chunks.push_back(chunk);
    std::free(chunk);
}

// Gives each test an obstack with default sizes and empty logs. Initialisation already allocates
// the first chunk, so the logs are cleared before it and that chunk is entry 0 of allocated_sizes.
class Obstack : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocated_sizes.clear();
        freed_chunks.clear();
        obstack_init_sized(&stack, 0, 0, recording_alloc, recording_free);
    }
    // Releasing to null frees every chunk, the first included; the obstack needs a new
    // initialisation before further use.
    void TearDown() override { obstack_release_to(&stack, nullptr); }

    // Stores the text with its terminator as one closed object and returns its final address,
    // which later growth no longer moves.
    char* add_text(const char* text)
    {
        obstack_append_terminated(&stack, text, std::strlen(text));
        return static_cast<char*>(obstack_close_object(&stack));
    }

    obstack stack;
};

bool aligned_to(const void* address, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
}

}  // namespace

TEST_F(Obstack, DefaultsToChunksOf4064AndAlignment16)
{
    EXPECT_EQ(allocated_sizes, std::vector<std::size_t>{4064});
    EXPECT_EQ(stack.alignment_mask, 15u);
    // The count covers whole chunks, not the bytes in use within them.
    EXPECT_EQ(obstack_bytes_used(&stack), 4064u);
    char* first = add_text("abc");
    char* second = add_text("de");
    EXPECT_STREQ(first, "abc");
    EXPECT_STREQ(second, "de");
    EXPECT_TRUE(aligned_to(first, 16));
    EXPECT_TRUE(aligned_to(second, 16));
    // "abc" and its terminator take 4 bytes; closing rounds the next start up to 16.
    EXPECT_EQ(second - first, 16);
}

TEST_F(Obstack, AlignmentMaskZeroPacksObjects)
{
    // The mask is applied when an object is closed, so changing it now affects the first object
    // already: 3 letters and the terminator put the next one at offset 4.
    stack.alignment_mask = 0;
    char* first = add_text("abc");
    char* second = add_text("de");
    EXPECT_EQ(second, first + 4);
}

TEST_F(Obstack, GrowingPastTheChunkMovesTheObject)
{
    std::string big(5000, 'x');
    obstack_append(&stack, big.data(), big.size());
    // Nothing has to be moved, so the new chunk is 5000 needed + 15 for alignment + 100 spare =
    // 5115.
    EXPECT_EQ(allocated_sizes, (std::vector<std::size_t>{4064, 5115}));
    EXPECT_EQ(freed_chunks.size(), 1u) << "the first chunk held nothing else";
    EXPECT_EQ(obstack_object_length(&stack), 5000u);
    auto* object = static_cast<char*>(obstack_close_object(&stack));
    EXPECT_EQ(std::string(object, 5000), big);
    EXPECT_EQ(obstack_bytes_used(&stack), 5115u);
}

TEST_F(Obstack, AnEmptyClosedObjectKeepsItsChunk)
{
    // An empty object takes no room, so its address is also where the next object starts. The
    // chunk then looks unused, and the flag records that it may not be freed.
    void* empty = obstack_close_object(&stack);
    EXPECT_EQ(empty, obstack_object_base(&stack));
    EXPECT_NE(stack.flags & OBSTACK_MAYBE_EMPTY_OBJECT, 0u);
    std::string big(5000, 'y');
    obstack_append(&stack, big.data(), big.size());
    EXPECT_TRUE(freed_chunks.empty());
    EXPECT_TRUE(obstack_contains(&stack, empty));
    // The new chunk holds no empty object, so the flag is cleared on moving there.
    EXPECT_EQ(stack.flags & OBSTACK_MAYBE_EMPTY_OBJECT, 0u);
}

TEST_F(Obstack, GrowthKeepsEarlierObjectsAndAddsAnEighth)
{
    char* kept = add_text("kept");
    std::string piece(1000, 'z');
    for (int i = 0; i < 4; ++i)
        obstack_append(&stack, piece.data(), piece.size());
    // The kept text occupies 16 bytes after alignment. 4000 more still fit into the chunk of 4064,
    // but another 200 do not.
    obstack_append(&stack, piece.data(), 200);
    ASSERT_EQ(allocated_sizes.size(), 2u);
    // 4000 bytes moved and 200 needed: 4200 + 15 + 4000 / 8 + 100.
    EXPECT_EQ(allocated_sizes[1], 4200u + 15 + 500 + 100);
    // Unlike a chunk that held just the growing object, the old one stays because "kept" lives in
    // it.
    EXPECT_TRUE(freed_chunks.empty());
    EXPECT_STREQ(kept, "kept");
    EXPECT_EQ(obstack_object_length(&stack), 4200u);
}

TEST_F(Obstack, ReleasingToAnOlderObjectFreesNewerChunks)
{
    char* first = add_text("first");
    // Each object of 6000 bytes is more than the current chunk has left, so three of them add
    // three chunks to the first.
    std::string big(6000, 'q');
    for (int i = 0; i < 3; ++i) {
        obstack_append(&stack, big.data(), big.size());
        obstack_close_object(&stack);
    }
    EXPECT_EQ(allocated_sizes.size(), 4u);
    // The released object itself goes too, so its space is used again and the next object gets the
    // same address.
    obstack_release_to(&stack, first);
    EXPECT_EQ(freed_chunks.size(), 3u);
    EXPECT_EQ(obstack_object_base(&stack), first);
    EXPECT_EQ(obstack_bytes_used(&stack), 4064u);
    char* again = add_text("again");
    EXPECT_EQ(again, first);
}

TEST_F(Obstack, InlineOperations)
{
    obstack_append_byte(&stack, 'a');
    // Reserving lengthens the object by 3 bytes without filling them. The base is fetched
    // afterwards because growth may have moved the object.
    obstack_reserve(&stack, 3);
    std::memcpy(obstack_object_base(&stack) + 1, "bcd", 3);
    EXPECT_EQ(obstack_object_length(&stack), 4u);
    EXPECT_EQ(obstack_room(&stack), static_cast<std::size_t>(stack.chunk_limit - stack.next_free));
    auto* object = static_cast<char*>(obstack_close_object(&stack));
    EXPECT_EQ(std::string(object, 4), "abcd");
    // Allocating reserves and closes in one step; the 32 bytes start out unset.
    auto* allocated = static_cast<char*>(obstack_allocate(&stack, 32));
    std::memset(allocated, 1, 32);
    EXPECT_TRUE(obstack_contains(&stack, allocated));
    int outside = 0;
    EXPECT_FALSE(obstack_contains(&stack, &outside));
    obstack_release(&stack, allocated);
    EXPECT_EQ(obstack_object_base(&stack), allocated);
}

TEST(ObstackWithArgument, PassesTheExtraArgument)
{
    static int calls = 0;
    obstack stack;
    // The argument comes first in both chunk functions. The lambdas become plain function pointers
    // and cannot capture, which is why calls is static.
    obstack_init_sized_with_arg(
        &stack, 128, 8,
        [](void* arg, std::size_t size) -> void* {
            calls += *static_cast<int*>(arg);
            return std::malloc(size);
        },
        [](void*, void* chunk) { std::free(chunk); }, new int(10));
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(stack.alignment_mask, 7u);
    std::string text(500, 'w');
    obstack_append(&stack, text.data(), text.size());
    // 500 bytes exceed the chunk of 128, so a second allocation adds another 10.
    EXPECT_EQ(calls, 20);
    // The obstack only carries the pointer; the int belongs to the test.
    delete static_cast<int*>(stack.extra_arg);
    obstack_release_to(&stack, nullptr);
}

TEST(ObstackTinyChunks, AChunkAlwaysHoldsItsHeader)
{
    obstack stack;
    // The requested size of 1 could not even hold the chunk header, so it has to be raised to the
    // header plus room for alignment.
    obstack_init_sized(&stack, 1, 0, malloc_or_exit, std::free);
    EXPECT_GE(stack.chunk_size, sizeof(obstack_chunk) + 16);
    EXPECT_LE(stack.next_free, stack.chunk_limit);
    obstack_append(&stack, "abcdefgh", 8);
    obstack_append_byte(&stack, '\0');
    EXPECT_STREQ(static_cast<char*>(obstack_close_object(&stack)), "abcdefgh");
    obstack_release_to(&stack, nullptr);
}

TEST(ObstackDeath, ReleasingAForeignAddressAborts)
{
    EXPECT_DEATH(
        {
            obstack stack;
            obstack_init_sized(&stack, 0, 0, malloc_or_exit, std::free);
            int outside = 0;
            obstack_release_to(&stack, &outside);
        },
        "");
}

// Adding SIZE_MAX to the byte already in the object overflows. That must end in the "memory
// exhausted" exit with status 1, not in a small chunk of wrapped size.
TEST(ObstackDeath, AnOverflowingSizeCallsTheFailureHandler)
{
    EXPECT_EXIT(
        {
            obstack stack;
            obstack_init_sized(&stack, 0, 0, malloc_or_exit, std::free);
            obstack_append_byte(&stack, 'x');
            obstack_new_chunk(&stack, SIZE_MAX);
        },
        ::testing::ExitedWithCode(1), "^memory exhausted\n$");
}
