/*
 * Supplies hash tables with a size index and with zeroed entry arrays, from the collector or the C
 * heap.
 */
#include "containers/prime_hash_table.h"

#include "containers/block_pool.h"
#include "containers/container_checks.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>

unsigned hash_table_higher_prime_index(unsigned long size)
{
    unsigned index = prime_size_index_for(size);
    // An index equal to prime_size_count lies past the last usable one.
    if (index == prime_size_count)
        container_check_failed("hash-table", 99, "hash_table_higher_prime_index");
    return index;
}

void* hash_table_alloc_entries(std::size_t count, std::size_t size, bool collected)
{
    if (!collected)
        return calloc_or_exit(count, size);
    void* entries = tovgc_internal_cleared_alloc(count * size, nullptr, 0, 0);
    if (entries == nullptr)
        container_check_failed("hash-table.h", 769, "alloc_entries");
    return entries;
}

// collected must equal the flag given at allocation, so that the block returns to the allocator it
// came from.
void hash_table_free_entries(void* entries, bool collected)
{
    if (collected)
        tovgc_release(entries);
    else
        std::free(entries);
}
