/*
 * Exercises the pool buffers an engine allocates from: their sizes and layout, reuse through the
 * engine's free list, growth of an unfinished object, and allocation from the engine's own pools.
 * A buffer is a data area with its record right behind it, and buffers chain through next.
 * Releasing hands a chain to the engine's free list, where later requests look first, while
 * freeing gives up the memory. The bytes from cur onwards belong to an object still being built
 * until it is committed.
 */
#include "engine_fixture.h"

#include "preprocessor/pool_storage.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using pool_buffers = engine_fixture;

std::size_t data_size(const pool_buffer* buffer) { return std::size_t(buffer->limit - buffer->base); }

TEST_F(pool_buffers, sizes_and_layout)
{
    make_engine(LANG_VAM_C17);
    // Requests are raised to at least 8000 bytes and rounded up to a multiple of 8, so 8001 gives
    // 8008 and 10003 gives 10008.
    struct {
        std::size_t request, size;
    } const cases[] = {{0, 8000}, {7999, 8000}, {8000, 8000}, {8001, 8008}, {10000, 10000}, {10003, 10008}};
    for (const auto& c : cases) {
        pool_buffer* buffer = cpp_get_pool_buffer(engine, c.request);
        EXPECT_EQ(data_size(buffer), c.size) << c.request;
        EXPECT_EQ(reinterpret_cast<unsigned char*>(buffer), buffer->limit) << "the record follows the data";
        EXPECT_EQ(buffer->cur, buffer->base);
        EXPECT_EQ(buffer->next, nullptr);
        // Freeing takes no engine, so the buffer does not reach the free list and the next case
        // gets a new one.
        cpp_free_pool_buffers(buffer);
    }
}

TEST_F(pool_buffers, a_size_no_block_can_hold_is_exhaustion)
{
    make_engine(LANG_VAM_C17);
    // Rounding this request up to a multiple of 8 would wrap round to 0, so the size has to be
    // caught before it turns into a small block. The exit happens in the child process of the
    // death test.
    EXPECT_EXIT(cpp_get_pool_buffer(engine, SIZE_MAX - 4), testing::ExitedWithCode(1), "");
}

TEST_F(pool_buffers, free_buffers_are_reused_within_a_size_window)
{
    make_engine(LANG_VAM_C17);
    pool_buffer* big = cpp_get_pool_buffer(engine, 10000);
    pool_buffer* small = cpp_get_pool_buffer(engine, 100);
    // A used buffer must come back empty, which the check of cur against base further down proves.
    big->cur += 50;
    cpp_release_pool_buffers(engine, big);
    cpp_release_pool_buffers(engine, small);
    EXPECT_EQ(internals()->free_pools, small);
    EXPECT_EQ(small->next, big);

    pool_buffer* for_1000 = cpp_get_pool_buffer(engine, 1000);
    EXPECT_EQ(for_1000, small) << "an 8000-byte buffer fits 1000";
    // A free buffer is taken only if it holds the request and is no larger than one and a half
    // times the request plus 8000. For 1000 the ceiling is 9500, so 10000 stays in the list; for
    // 6000 it is 17000.
    pool_buffer* second_1000 = cpp_get_pool_buffer(engine, 1000);
    EXPECT_NE(second_1000, big) << "10000 > 1000 * 1.5 + 8000";
    EXPECT_EQ(data_size(second_1000), 8000u);
    pool_buffer* for_6000 = cpp_get_pool_buffer(engine, 6000);
    EXPECT_EQ(for_6000, big);
    EXPECT_EQ(for_6000->cur, for_6000->base);
    EXPECT_EQ(for_6000->next, nullptr);
    EXPECT_EQ(internals()->free_pools, nullptr);
    cpp_free_pool_buffers(for_1000);
    cpp_free_pool_buffers(second_1000);
    cpp_free_pool_buffers(for_6000);
}

TEST_F(pool_buffers, releasing_a_chain_keeps_the_free_list_behind_it)
{
    make_engine(LANG_VAM_C17);
    pool_buffer* first = cpp_get_pool_buffer(engine, 0);
    pool_buffer* second = cpp_append_pool_buffer(engine, first, 0);
    pool_buffer* older = cpp_get_pool_buffer(engine, 0);
    cpp_release_pool_buffers(engine, older);
    // The whole chain goes in front, so the last buffer of the chain, not its first, has to be
    // linked to the old list.
    cpp_release_pool_buffers(engine, first);
    EXPECT_EQ(internals()->free_pools, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, older);
    cpp_release_pool_buffers(engine, nullptr);
    EXPECT_EQ(internals()->free_pools, first);
}

TEST_F(pool_buffers, extending_moves_the_growing_object)
{
    make_engine(LANG_VAM_C17);
    pool_buffer* head = cpp_get_pool_buffer(engine, 0);
    // Five bytes of room are left and all of them hold the unfinished object, since everything
    // from cur to limit counts as part of it.
    head->cur = head->limit - 5;
    std::memcpy(head->cur, "grown", 5);
    pool_buffer* old = head;
    // The new buffer goes in front and head is changed to it; the old one stays behind it because
    // finished objects may still live there.
    cpp_extend_pool_buffer(engine, &head, 100);
    EXPECT_NE(head, old);
    EXPECT_EQ(head->next, old);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head->base), 5), "grown");
    // The 110 are the 100 extra bytes plus twice the 5 already in use.
    EXPECT_GE(pool_buffer_room(head), 110u);

    // Appending puts the new buffer behind the given one instead. Its size is 20000 plus twice 5,
    // rounded up to 20016.
    pool_buffer* appended = cpp_append_pool_buffer(engine, old, 20000);
    EXPECT_EQ(old->next, appended);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(appended->base), 5), "grown");
    EXPECT_EQ(data_size(appended), 20016u);
    cpp_free_pool_buffers(head);
}

TEST_F(pool_buffers, allocation_from_the_engine_pools)
{
    make_engine(LANG_VAM_C17);
    pool_buffer* first = internals()->unaligned_pool;
    unsigned char* a = cpp_unaligned_alloc(engine, 3);
    unsigned char* b = cpp_unaligned_alloc(engine, 5);
    EXPECT_EQ(b, a + 3) << "no rounding";
    // This is more than the first buffer has left, so a new one is put at the front of the pool.
    unsigned char* big = cpp_unaligned_alloc(engine, 9000);
    EXPECT_NE(internals()->unaligned_pool, first);
    EXPECT_EQ(internals()->unaligned_pool->next, first);
    EXPECT_EQ(big, internals()->unaligned_pool->base);

    const unsigned char text[] = "abc";
    // Two bytes are copied and a terminating null is added, which lets the copy be read as a
    // string.
    unsigned char* copy = cpp_copy_to_pool(engine, text, 2);
    EXPECT_STREQ(reinterpret_cast<char*>(copy), "ab");

    // The engine's own set-up has already taken aligned memory.
    unsigned char* free_aligned = internals()->aligned_pool->cur;
    unsigned char* aligned = cpp_aligned_alloc(engine, 16);
    EXPECT_EQ(aligned, free_aligned);
}

TEST_F(pool_buffers, committing_built_bytes)
{
    make_engine(LANG_VAM_C17);
    pool_buffer* head = internals()->aligned_pool;
    unsigned char* start = head->cur;
    std::memcpy(head->cur, "built", 5);
    unsigned char* committed = cpp_commit_pool_buffer(engine, 5);
    EXPECT_EQ(committed, start);
    EXPECT_EQ(head->cur, start + 5);

    // Static, because a lambda that is to become a plain function pointer cannot capture a local
    // array.
    static unsigned char sub_object[16];
    engine->identifiers->alloc_text = [](std::size_t) -> void* { return sub_object; };
    std::memcpy(head->cur, "other", 5);
    // With the hook set, the bytes are copied into the memory it returns, so the pool can use the
    // same room again.
    unsigned char* copied = cpp_commit_pool_buffer(engine, 5);
    EXPECT_EQ(copied, sub_object);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copied), 5), "other");
    EXPECT_EQ(head->cur, start + 5) << "the pool is not advanced";
    engine->identifiers->alloc_text = nullptr;
}

}  // namespace
