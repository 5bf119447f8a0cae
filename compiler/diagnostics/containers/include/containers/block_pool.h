// The pool of 64 KiB obstack chunks, and allocation for programs without a
// garbage collector.
#pragma once

#include <cstddef>

inline constexpr std::size_t fixed_block_size = 65536;

// Obstack chunk functions: 65536-byte chunks are kept on a free list and
// handed out again; other sizes go to malloc_or_exit and free.
void* fixed_block_alloc(std::size_t size);
void fixed_block_free(void* chunk);
// Frees every listed block after the first count (all for count <= 0).
void fixed_block_trim(int count);
// Blocks on the free list (for statistics and tests).
std::size_t fixed_block_free_count();

using tovgc_finaliser_fn = void (*)(void*);

// The finaliser must be null: there is no collector to run it.
void* tovgc_internal_alloc(std::size_t size, tovgc_finaliser_fn finaliser, std::size_t element_size,
                           std::size_t element_count);
void* tovgc_internal_cleared_alloc(std::size_t size, tovgc_finaliser_fn finaliser, std::size_t element_size,
                                   std::size_t element_count);
void* tovgc_resize(void* block, std::size_t size);
void tovgc_release(void* block);
std::size_t tovgc_allocation_size(std::size_t size);
void tovgc_collect();
void tovgc_trim();
