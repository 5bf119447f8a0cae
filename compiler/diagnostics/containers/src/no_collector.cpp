/*
 * Implements the tovgc allocation interface on the plain C heap: blocks live until tovgc_release,
 * and collecting or trimming does nothing.
 */
#include "containers/block_pool.h"

#include "containers/container_checks.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>

void* tovgc_internal_alloc(std::size_t size, tovgc_finaliser_fn finaliser, std::size_t, std::size_t)
{
    // With no collection nothing would ever call a finaliser, so passing one is a program error.
    if (finaliser != nullptr)
        container_check_failed("tovgc-none", 47, "tovgc_internal_alloc");
    return malloc_or_exit(size);
}

void* tovgc_internal_cleared_alloc(std::size_t size, tovgc_finaliser_fn finaliser, std::size_t, std::size_t)
{
    if (finaliser != nullptr)
        container_check_failed("tovgc-none", 55, "tovgc_internal_cleared_alloc");
    return calloc_or_exit(size, 1);
}

void* tovgc_resize(void* block, std::size_t size) { return realloc_or_exit(block, size); }

void tovgc_release(void* block) { std::free(block); }

// No rounding up: 100 gives 100.
std::size_t tovgc_allocation_size(std::size_t size) { return size; }

void tovgc_collect() {}

void tovgc_trim() {}
