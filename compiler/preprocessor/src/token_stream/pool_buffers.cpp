/*
 * Hands out memory from blocks that hold their data first and their own pool_buffer record behind
 * it, so freeing base frees both. Allocation moves cur forward in the head of a chain. When the
 * head lacks room, another buffer comes from the engine's free_pools list, or from malloc, and is
 * linked in front. Blocks never move, so earlier pointers keep their bytes until the chain is
 * released for reuse or freed.
 */
#include "preprocessor/pool_storage.h"

#include "support/alloc_or_exit.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The record must be aligned where it is placed behind the data.
constexpr std::size_t POOL_SIZE_GRAIN = 8;
static_assert(alignof(pool_buffer) <= POOL_SIZE_GRAIN);

pool_buffer* new_pool_buffer(std::size_t minimum)
{
    // A size the block cannot hold is exhaustion, not a wrapped-round size.
    if (minimum > SIZE_MAX - sizeof(pool_buffer) - POOL_SIZE_GRAIN)
        report_out_of_memory(minimum);
    std::size_t size = POOL_BUFFER_MIN_SIZE;
    // Larger requests are rounded up to a multiple of 8 so that the record behind the data is
    // aligned: 9001 bytes become 9008.
    if (minimum >= POOL_BUFFER_MIN_SIZE)
        size = (minimum + POOL_SIZE_GRAIN - 1) & ~(POOL_SIZE_GRAIN - 1);
    auto* block = static_cast<unsigned char*>(malloc_or_exit(size + sizeof(pool_buffer)));
    auto* buffer = reinterpret_cast<pool_buffer*>(block + size);
    buffer->next = nullptr;
    buffer->base = buffer->cur = block;
    // limit is also the address of the record, so a write past limit destroys next, base and cur.
    buffer->limit = block + size;
    return buffer;
}

std::size_t data_size(const pool_buffer* buffer) { return static_cast<std::size_t>(buffer->limit - buffer->base); }

unsigned char* allocate_from(cpp_engine* engine, pool_buffer** head, std::size_t length)
{
    // Room left in the old head is not used again until that buffer has been released and reused.
    if (pool_buffer_room(*head) < length) {
        pool_buffer* fresh = cpp_get_pool_buffer(engine, length);
        fresh->next = *head;
        *head = fresh;
    }
    unsigned char* result = (*head)->cur;
    (*head)->cur += length;
    return result;
}

}  // namespace

pool_buffer* cpp_get_pool_buffer(cpp_engine* engine, std::size_t minimum)
{
    // The upper bound keeps a small request from taking a huge buffer: for 1000 bytes it is 1500
    // plus POOL_BUFFER_MIN_SIZE.
    const std::size_t most = minimum + minimum / 2 + POOL_BUFFER_MIN_SIZE;
    for (pool_buffer** link = &cpp_internals(engine)->free_pools; *link != nullptr;) {
        pool_buffer* buffer = *link;
        const std::size_t size = data_size(buffer);
        if (size >= minimum && size <= most) {
            *link = buffer->next;
            buffer->next = nullptr;
            // Released buffers keep their old cur on the free list; it is reset only here.
            buffer->cur = buffer->base;
            return buffer;
        }
        if (size > POOL_BUFFER_MIN_SIZE && size < minimum) {
            // Requests that grow step by step (deeper and deeper nested
            // expansions) would otherwise leave one of these per step.
            *link = buffer->next;
            std::free(buffer->base);
            continue;
        }
        link = &buffer->next;
    }
    return new_pool_buffer(minimum);
}

void cpp_release_pool_buffers(cpp_engine* engine, pool_buffer* chain)
{
    if (chain == nullptr)
        return;
    // The tail is needed to put the whole chain in front of the free list in one step.
    pool_buffer* last = chain;
    while (last->next != nullptr)
        last = last->next;
    pool_buffer*& free_list = cpp_internals(engine)->free_pools;
    last->next = free_list;
    free_list = chain;
}

void cpp_extend_pool_buffer(cpp_engine* engine, pool_buffer** head, std::size_t extra)
{
    pool_buffer* old = *head;
    const std::size_t room = pool_buffer_room(old);
    // The number of bytes in use after cur is unknown here, so the whole room is copied. With room
    // 100 and extra 50, 250 bytes are requested, leaving at least 150 after the copy.
    pool_buffer* fresh = cpp_get_pool_buffer(engine, extra + 2 * room);
    std::memcpy(fresh->base, old->cur, room);
    fresh->next = old;
    *head = fresh;
}

pool_buffer* cpp_append_pool_buffer(cpp_engine* engine, pool_buffer* buffer, std::size_t extra)
{
    const std::size_t room = pool_buffer_room(buffer);
    pool_buffer* fresh = cpp_get_pool_buffer(engine, extra + 2 * room);
    // The new buffer goes behind the old one, unlike in cpp_extend_pool_buffer. Any earlier next
    // is overwritten, so buffer must be the last of its chain.
    buffer->next = fresh;
    std::memcpy(fresh->base, buffer->cur, room);
    return fresh;
}

void cpp_free_pool_buffers(pool_buffer* chain)
{
    while (chain != nullptr) {
        // The record lies inside the block being freed, so next is read first.
        pool_buffer* next = chain->next;
        std::free(chain->base);
        chain = next;
    }
}

unsigned char* cpp_unaligned_alloc(cpp_engine* engine, std::size_t length)
{
    return allocate_from(engine, &cpp_internals(engine)->unaligned_pool, length);
}

unsigned char* cpp_aligned_alloc(cpp_engine* engine, std::size_t length)
{
    return allocate_from(engine, &cpp_internals(engine)->aligned_pool, length);
}

unsigned char* cpp_copy_to_pool(cpp_engine* engine, const unsigned char* text, std::size_t length)
{
    unsigned char* copy = cpp_unaligned_alloc(engine, length + 1);
    // With length 0, text is not read and the result is an empty string.
    if (length != 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

unsigned char* cpp_commit_pool_buffer(cpp_engine* engine, std::size_t size)
{
    pool_buffer* head = cpp_internals(engine)->aligned_pool;
    unsigned char* result = head->cur;
    // The caller has already written size bytes at cur without claiming them. If the identifier
    // table supplies an allocator, they are copied there and the pool's cur stays, so the same
    // room serves again.
    if (engine->identifiers != nullptr && engine->identifiers->alloc_text != nullptr) {
        void* copy = engine->identifiers->alloc_text(size);
        std::memcpy(copy, result, size);
        return static_cast<unsigned char*>(copy);
    }
    head->cur += size;
    return result;
}
