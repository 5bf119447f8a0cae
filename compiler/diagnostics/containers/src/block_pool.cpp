/*
 * Recycles chunks of fixed_block_size bytes through a linked free list kept inside the freed
 * chunks themselves; other sizes go straight to malloc and free. Freeing is given no size, so it
 * relies on the obstack header at the start of the chunk.
 */
#include "containers/block_pool.h"

#include "support/alloc_or_exit.h"
#include "support/obstack.h"

#include <cstdlib>

namespace {

struct free_block {
    free_block* next;
};

free_block* free_list = nullptr;

}  // namespace

void* fixed_block_alloc(std::size_t size)
{
    if (size == fixed_block_size && free_list != nullptr) {
        free_block* block = free_list;
        free_list = block->next;
        return block;
    }
    return malloc_or_exit(size);
}

void fixed_block_free(void* chunk)
{
    auto* header = static_cast<obstack_chunk*>(chunk);
    // The size must be read before the link below overwrites the start of the header.
    auto size = static_cast<std::size_t>(header->limit - static_cast<char*>(chunk));
    if (size != fixed_block_size) {
        std::free(chunk);
        return;
    }
    auto* block = static_cast<free_block*>(chunk);
    block->next = free_list;
    free_list = block;
}

// Keeps the count most recently freed chunks; zero or less empties the list.
void fixed_block_trim(int count)
{
    free_block** cut = &free_list;
    for (int i = 0; i < count && *cut != nullptr; ++i)
        cut = &(*cut)->next;
    free_block* rest = *cut;
    *cut = nullptr;
    while (rest != nullptr) {
        free_block* next = rest->next;
        std::free(rest);
        rest = next;
    }
}

std::size_t fixed_block_free_count()
{
    std::size_t count = 0;
    for (free_block* block = free_list; block != nullptr; block = block->next)
        ++count;
    return count;
}
