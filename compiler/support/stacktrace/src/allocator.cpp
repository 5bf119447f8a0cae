/*
 * Hands out memory from anonymous pages without the C heap. Requests try a short list of freed
 * blocks first and map fresh pages otherwise; the unused end of a mapping goes back to the list.
 * In threaded use a lock guards the list, but nobody waits for it: an allocation then maps new
 * pages, and a free gives up the block. Growable vectors are built on these two calls, while file
 * views use mmap directly.
 */
#include "allocator.h"

#include <errno.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Page-aligned blocks of whole pages from this size on are returned to the system instead of the
// list.
constexpr size_t large_block = 0x10000;
constexpr size_t free_list_cap = 16;

// The unit must be a power of two: 13 with unit 8 gives 20 & ~7, which is 16.
size_t round_up(size_t value, size_t unit) { return (value + unit - 1) & ~(unit - 1); }

size_t page_size() { return static_cast<size_t>(getpagesize()); }

// Without threading the lock counts as held.
bool try_lock(stack_trace_state* state)
{
    if (!state->threaded)
        return true;
    // A single attempt; an old value of 1 means another thread holds the lock.
    return __atomic_exchange_n(&state->lock_word, 1, __ATOMIC_ACQUIRE) == 0;
}

void unlock(stack_trace_state* state)
{
    if (state->threaded)
        __atomic_store_n(&state->lock_word, 0, __ATOMIC_RELEASE);
}

// First fit, not best fit. The caller must hold the lock.
void* take_from_free_list(stack_trace_state* state, size_t size)
{
    for (stack_trace_free_node** link = &state->free_list; *link != nullptr; link = &(*link)->next) {
        stack_trace_free_node* node = *link;
        if (node->size < size)
            continue;
        *link = node->next;
        size_t rounded = round_up(size, 8);
        // The first test keeps the unsigned subtraction from wrapping. On a 64-bit system a
        // request for 20 bytes from a block of 128 uses 24 and puts 104 back; a rest under 16
        // bytes stays unused.
        if (node->size > rounded && node->size - rounded >= sizeof(stack_trace_free_node))
            stack_trace_free_list_insert(state, reinterpret_cast<char*>(node) + rounded, node->size - rounded);
        return node;
    }
    return nullptr;
}

}  // namespace

// The caller must hold the lock, and the block must be large enough for a node. The list is capped
// at 16 entries so that searches stay short; when it is full, the smallest block is given up for
// good.
void stack_trace_free_list_insert(stack_trace_state* state, void* address, size_t size)
{
    size_t count = 0;
    stack_trace_free_node** smallest = nullptr;
    for (stack_trace_free_node** link = &state->free_list; *link != nullptr; link = &(*link)->next) {
        ++count;
        if (smallest == nullptr || (*link)->size < (*smallest)->size)
            smallest = link;
    }
    if (count >= free_list_cap) {
        if (size <= (*smallest)->size)
            return;
        *smallest = (*smallest)->next;
    }
    // The node is written into the freed block itself, so no extra memory is needed.
    auto* node = static_cast<stack_trace_free_node*>(address);
    node->next = state->free_list;
    node->size = size;
    state->free_list = node;
}

// Memory from the list holds old contents, so callers must not count on zeroed bytes.
void* stack_trace_alloc(stack_trace_state* state, size_t size, stack_trace_error_callback error_callback, void* data)
{
    if (try_lock(state)) {
        void* found = take_from_free_list(state, size);
        unlock(state);
        if (found != nullptr)
            return found;
    }
    size_t length = round_up(size == 0 ? 1 : size, page_size());
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        if (error_callback != nullptr)
            error_callback(data, "mmap", errno);
        return nullptr;
    }
    // With 4096-byte pages, a request for 100 bytes uses 104 and frees the other 3992. The lock
    // has been released by now, as stack_trace_free takes it again.
    size_t rounded = round_up(size, 8);
    if (rounded < length)
        stack_trace_free(state, static_cast<char*>(mapping) + rounded, length - rounded, error_callback, data);
    return mapping;
}

void stack_trace_free(stack_trace_state* state, void* address, size_t size, stack_trace_error_callback, void*)
{
    size_t page = page_size();
    if (size >= large_block && reinterpret_cast<uintptr_t>(address) % page == 0 && size % page == 0) {
        if (munmap(address, size) == 0)
            return;
    }
    // Too small to hold a node, so the bytes are simply lost.
    if (size < sizeof(stack_trace_free_node))
        return;
    if (!try_lock(state))
        return;
    stack_trace_free_list_insert(state, address, size);
    unlock(state);
}

void* stack_trace_vector_extend(stack_trace_state* state, size_t n, stack_trace_error_callback error_callback,
                                void* data, stack_trace_vector* vector)
{
    // Growth moves the data and frees the old block, so pointers from earlier calls become stale.
    // If the allocation fails, the vector is unchanged.
    if (n > vector->spare) {
        size_t page = page_size();
        size_t wanted = vector->used + n;
        size_t new_size;
        if (vector->used == 0)
            new_size = 16 * n;
        else if (wanted < page)
            new_size = 2 * wanted < page ? 2 * wanted : page;
        else
            new_size = round_up(2 * wanted, page);
        void* base = stack_trace_alloc(state, new_size, error_callback, data);
        if (base == nullptr)
            return nullptr;
        if (vector->used > 0)
            memcpy(base, vector->base, vector->used);
        // Tests base rather than used, because a detached vector has nothing used but may still
        // own spare bytes.
        if (vector->base != nullptr)
            stack_trace_free(state, vector->base, vector->used + vector->spare, error_callback, data);
        vector->base = base;
        vector->spare = new_size - vector->used;
    }
    void* result = static_cast<char*>(vector->base) + vector->used;
    vector->used += n;
    vector->spare -= n;
    return result;
}

void* stack_trace_vector_detach(stack_trace_state*, stack_trace_vector* vector, stack_trace_error_callback, void*)
{
    void* result = vector->base;
    // The spare bytes behind the detached block stay with the vector for its next contents.
    vector->base = static_cast<char*>(vector->base) + vector->used;
    vector->used = 0;
    return result;
}

int stack_trace_vector_shrink(stack_trace_state* state, stack_trace_vector* vector,
                              stack_trace_error_callback error_callback, void* data)
{
    // Keeps the freed part on an 8-byte boundary if base is on one: with 21 bytes used and 20
    // spare, 3 are skipped and 17 freed.
    size_t padding = round_up(vector->used, 8) - vector->used;
    if (vector->spare > padding) {
        stack_trace_free(state, static_cast<char*>(vector->base) + vector->used + padding, vector->spare - padding,
                         error_callback, data);
    }
    vector->spare = 0;
    if (vector->used == 0)
        vector->base = nullptr;
    return 1;
}

int stack_trace_map_view(int descriptor, long long offset, size_t size, stack_trace_error_callback error_callback,
                         void* data, stack_trace_view* view)
{
    size_t page = page_size();
    // mmap needs a page-aligned offset. With 4096-byte pages, offset 5000 maps from 4096, and data
    // starts 904 bytes into the view.
    size_t in_page = static_cast<size_t>(offset % static_cast<long long>(page));
    size_t length = round_up(in_page + size, page);
    // mmap rejects a length of zero, so an empty view still maps one page.
    if (length == 0)
        length = page;
    void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, offset - in_page);
    if (base == MAP_FAILED) {
        error_callback(data, "mmap", errno);
        return 0;
    }
    view->base = base;
    view->length = length;
    view->data = static_cast<char*>(base) + in_page;
    return 1;
}

void stack_trace_unmap_view(stack_trace_view* view, stack_trace_error_callback error_callback, void* data)
{
    if (munmap(view->base, view->length) < 0)
        error_callback(data, "munmap", errno);
}
