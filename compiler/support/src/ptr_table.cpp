/*
 * Implements an open-addressing hash table of pointers with double hashing, a prime number of
 * slots and caller-supplied hash, equality, delete and allocation functions. Lookup, insertion and
 * removal by key all go through ptr_table_slot_hashed, which walks the probe sequence and may
 * first rebuild the table through ptr_table_expand. Removal leaves a marker instead of an empty
 * slot so that later entries on the same probe path stay reachable. element_count includes those
 * markers and deleted_count counts them alone, so the live number is their difference.
 */
#include "support/ptr_table.h"

#include "support/alloc_or_exit.h"
#include "support/prime_sizes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Of the available primes, 131071 stays within this limit and 262139 is the first above it.
constexpr std::size_t large_table_slots = 131072;
// Row 5 of the prime table, 251 slots.
constexpr unsigned shrunk_prime_index = 5;

// Empty slots and deleted markers are represented by the values 0 and 1, so neither can be stored
// as an element.
bool is_live(const void* slot_value) { return reinterpret_cast<std::uintptr_t>(slot_value) > 1; }

// The block must come back zeroed, because callers treat it as an array of empty slots without
// clearing it.
void** allocate_slots(ptr_table* table, std::size_t count)
{
    void* block = table->alloc_with_arg != nullptr ? table->alloc_with_arg(table->alloc_arg, count, sizeof(void*))
                                                   : table->alloc(count, sizeof(void*));
    return static_cast<void**>(block);
}

// With neither release function set, nothing is freed and the memory stays with whoever owns the
// allocator.
void release_block(ptr_table* table, void* block)
{
    if (table->release != nullptr)
        table->release(block);
    else if (table->release_with_arg != nullptr)
        table->release_with_arg(table->alloc_arg, block);
}

void delete_live_elements(ptr_table* table)
{
    if (table->delete_element == nullptr)
        return;
    for (std::size_t i = table->slot_count; i-- > 0;)
        if (is_live(table->slots[i]))
            table->delete_element(table->slots[i]);
}

// First empty slot of the probe sequence; the array holds no deleted marker.
void** empty_slot_for(ptr_table* table, std::uint32_t hash)
{
    std::size_t size = table->slot_count;
    std::size_t index = prime_size_mod(hash, table->prime_index);
    if (table->slots[index] == PTR_TABLE_EMPTY)
        return &table->slots[index];
    // A marker here would mean the array is not freshly rebuilt, so the rehash could no longer be
    // relied on.
    if (table->slots[index] == PTR_TABLE_DELETED)
        std::abort();
    std::size_t step = prime_size_step(hash, table->prime_index);
    for (;;) {
        // One subtraction brings the index back into range as long as the step is below the slot
        // count. As that count is prime, such a nonzero step reaches every slot before repeating.
        index += step;
        if (index >= size)
            index -= size;
        if (table->slots[index] == PTR_TABLE_EMPTY)
            return &table->slots[index];
        if (table->slots[index] == PTR_TABLE_DELETED)
            std::abort();
    }
}

// The allocator fields must already be set, since the slot array is obtained through them. The
// caller checks slots for null.
ptr_table* initialise(ptr_table* table, std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                      ptr_table_delete_fn delete_element)
{
    unsigned index = ptr_table_prime_index(size_hint);
    table->hash = hash;
    table->equal = equal;
    table->delete_element = delete_element;
    table->prime_index = index;
    table->slot_count = prime_size_table[index].prime;
    table->slots = allocate_slots(table, table->slot_count);
    return table;
}

}  // namespace

// Stops the program when no prime is large enough, so callers can use the result as a row index
// without checking it.
unsigned ptr_table_prime_index(unsigned long size)
{
    unsigned index = prime_size_index_for(size);
    if (index == prime_size_count) {
        std::fprintf(stderr, "Cannot find prime bigger than %lu\n", size);
        std::abort();
    }
    return index;
}

// Takes separate allocators for the record and the slot array, but one release function for both.
// If the array cannot be had, the record is released and null is returned.
ptr_table* ptr_table_create_split_alloc(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                        ptr_table_delete_fn delete_element, ptr_table_alloc_fn record_alloc,
                                        ptr_table_alloc_fn array_alloc, ptr_table_free_fn release)
{
    auto* table = static_cast<ptr_table*>(record_alloc(1, sizeof(ptr_table)));
    if (table == nullptr)
        return nullptr;
    // Clears the counters and the allocator fields this path does not set; allocate_slots and
    // release_block choose by testing those for null.
    std::memset(table, 0, sizeof *table);
    table->alloc = array_alloc;
    table->release = release;
    if (initialise(table, size_hint, hash, equal, delete_element)->slots != nullptr)
        return table;
    if (release != nullptr)
        release(table);
    return nullptr;
}

ptr_table* ptr_table_create_typed(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                  ptr_table_delete_fn delete_element, ptr_table_alloc_fn alloc,
                                  ptr_table_free_fn release)
{
    return ptr_table_create_split_alloc(size_hint, hash, equal, delete_element, alloc, alloc, release);
}

ptr_table* ptr_table_create(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                            ptr_table_delete_fn delete_element)
{
    return ptr_table_create_typed(size_hint, hash, equal, delete_element, calloc_or_exit, std::free);
}

ptr_table* ptr_table_try_create(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                ptr_table_delete_fn delete_element)
{
    // std::calloc reports failure by returning null, which reaches the caller as a null table.
    return ptr_table_create_typed(size_hint, hash, equal, delete_element, std::calloc, std::free);
}

ptr_table* ptr_table_create_with_arg(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                     ptr_table_delete_fn delete_element, void* alloc_arg, ptr_table_alloc_arg_fn alloc,
                                     ptr_table_free_arg_fn release)
{
    auto* table = static_cast<ptr_table*>(alloc(alloc_arg, 1, sizeof(ptr_table)));
    if (table == nullptr)
        return nullptr;
    std::memset(table, 0, sizeof *table);
    table->alloc_arg = alloc_arg;
    table->alloc_with_arg = alloc;
    table->release_with_arg = release;
    if (initialise(table, size_hint, hash, equal, delete_element)->slots != nullptr)
        return table;
    if (release != nullptr)
        release(alloc_arg, table);
    return nullptr;
}

void ptr_table_set_functions(ptr_table* table, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                             ptr_table_delete_fn delete_element, void* alloc_arg, ptr_table_alloc_arg_fn alloc,
                             ptr_table_free_arg_fn release)
{
    table->hash = hash;
    table->equal = equal;
    table->delete_element = delete_element;
    table->alloc_arg = alloc_arg;
    table->alloc_with_arg = alloc;
    table->release_with_arg = release;
}

void ptr_table_destroy(ptr_table* table)
{
    if (table == nullptr)
        return;
    delete_live_elements(table);
    release_block(table, table->slots);
    // The record goes last because release_block reads the release function out of it.
    release_block(table, table);
}

void ptr_table_empty(ptr_table* table)
{
    // Must run while the old slots are still intact, before they are replaced or zeroed.
    delete_live_elements(table);
    if (table->slot_count > large_table_slots) {
        std::size_t count = prime_size_table[shrunk_prime_index].prime;
        void** slots = allocate_slots(table, count);
        if (slots != nullptr) {
            release_block(table, table->slots);
            table->slots = slots;
            table->slot_count = count;
            table->prime_index = shrunk_prime_index;
        } else {
            // Failing to get the smaller array is harmless: the large one is cleared and kept.
            std::memset(table->slots, 0, table->slot_count * sizeof(void*));
        }
    } else {
        std::memset(table->slots, 0, table->slot_count * sizeof(void*));
    }
    table->element_count = 0;
    table->deleted_count = 0;
}

// Rebuilds the slot array without markers, and may grow it, shrink it or keep its size. Slot
// pointers obtained earlier become invalid. Returns 0 with the table unchanged if allocation
// fails.
int ptr_table_expand(ptr_table* table)
{
    std::size_t live = table->element_count - table->deleted_count;
    std::size_t old_count = table->slot_count;
    unsigned index = table->prime_index;
    // With 7 slots, 6 live elements give 12 > 7 and a move to 13 slots; 2 live elements among 4
    // markers keep 7 slots and only clear the markers. Arrays of 32 slots or fewer are never
    // shrunk.
    if (live * 2 > old_count || (live * 8 < old_count && old_count > 32))
        index = ptr_table_prime_index(live * 2);
    std::size_t new_count = prime_size_table[index].prime;
    void** new_slots = allocate_slots(table, new_count);
    if (new_slots == nullptr)
        return 0;
    void** old_slots = table->slots;
    table->slots = new_slots;
    table->slot_count = new_count;
    table->prime_index = index;
    table->element_count = live;
    table->deleted_count = 0;
    // The hash function is applied to stored elements here but to keys in ptr_table_slot, so it
    // must give the same value for an element and any key equal to it.
    for (std::size_t i = 0; i < old_count; ++i)
        if (is_live(old_slots[i]))
            *empty_slot_for(table, table->hash(old_slots[i])) = old_slots[i];
    release_block(table, old_slots);
    return 1;
}

void* ptr_table_find_hashed(ptr_table* table, const void* key, std::uint32_t hash)
{
    void** slot = ptr_table_slot_hashed(table, key, hash, PTR_TABLE_NO_INSERT);
    return slot != nullptr ? *slot : nullptr;
}

void* ptr_table_find(ptr_table* table, const void* key) { return ptr_table_find_hashed(table, key, table->hash(key)); }

// Returns the matching slot, or for an insertion a slot holding empty that is already counted, so
// the caller must store a live pointer there. Null means not found, or a failed expansion when
// inserting.
void** ptr_table_slot_hashed(ptr_table* table, const void* key, std::uint32_t hash, ptr_table_insert insert)
{
    // Rebuilds once three quarters of the slots are used, markers included: with 7 slots, 5 used
    // gives 20 < 21 and 6 gives 24 >= 21. This keeps empty slots available, and the probe loop
    // below ends only at a match or an empty slot.
    if (insert == PTR_TABLE_INSERT && table->element_count * 4 >= table->slot_count * 3 && ptr_table_expand(table) == 0)
        return nullptr;
    std::size_t size = table->slot_count;
    ++table->searches;
    std::size_t index = prime_size_mod(hash, table->prime_index);
    void** first_deleted = nullptr;
    void** slot = &table->slots[index];
    if (*slot == PTR_TABLE_DELETED)
        first_deleted = slot;
    else if (*slot != PTR_TABLE_EMPTY && table->equal(*slot, key))
        return slot;
    if (*slot != PTR_TABLE_EMPTY) {
        std::size_t step = prime_size_step(hash, table->prime_index);
        for (;;) {
            ++table->collisions;
            index += step;
            if (index >= size)
                index -= size;
            slot = &table->slots[index];
            if (*slot == PTR_TABLE_EMPTY)
                break;
            if (*slot == PTR_TABLE_DELETED) {
                // Remembered for reuse, but the search goes on, since the key may still sit
                // further along and would otherwise be entered twice.
                if (first_deleted == nullptr)
                    first_deleted = slot;
            } else if (table->equal(*slot, key)) {
                return slot;
            }
        }
    }
    if (insert == PTR_TABLE_NO_INSERT)
        return nullptr;
    if (first_deleted != nullptr) {
        // The marker was already part of element_count, so only deleted_count changes.
        --table->deleted_count;
        *first_deleted = PTR_TABLE_EMPTY;
        return first_deleted;
    }
    ++table->element_count;
    return slot;
}

void** ptr_table_slot(ptr_table* table, const void* key, ptr_table_insert insert)
{
    return ptr_table_slot_hashed(table, key, table->hash(key), insert);
}

void ptr_table_remove_hashed(ptr_table* table, const void* key, std::uint32_t hash)
{
    void** slot = ptr_table_slot_hashed(table, key, hash, PTR_TABLE_NO_INSERT);
    if (slot == nullptr)
        return;
    // The callback runs before the slot is overwritten, while the element pointer is still there.
    if (table->delete_element != nullptr)
        table->delete_element(*slot);
    *slot = PTR_TABLE_DELETED;
    ++table->deleted_count;
}

void ptr_table_remove(ptr_table* table, const void* key) { ptr_table_remove_hashed(table, key, table->hash(key)); }

// Removes by slot instead of by key, without hashing or probing. The pointer must lie in the
// current array and hold a live element, otherwise the program aborts.
void ptr_table_clear_slot(ptr_table* table, void** slot)
{
    if (slot < table->slots || slot >= table->slots + table->slot_count || !is_live(*slot))
        std::abort();
    if (table->delete_element != nullptr)
        table->delete_element(*slot);
    *slot = PTR_TABLE_DELETED;
    ++table->deleted_count;
}

// The callback receives the slot's address, so it can pass it to ptr_table_clear_slot, which does
// not move the array. Returning 0 ends the walk.
void ptr_table_each(ptr_table* table, ptr_table_callback callback, void* arg)
{
    for (std::size_t i = 0; i < table->slot_count; ++i)
        if (is_live(table->slots[i]) && callback(&table->slots[i], arg) == 0)
            return;
}

// Shrinks a sparse table first so the walk visits fewer slots. With 3 live elements in 61 slots
// the threshold is 32, and the rebuild leaves 7 slots. The result of the expansion can be ignored,
// because a failure leaves the old array usable.
void ptr_table_traverse(ptr_table* table, ptr_table_callback callback, void* arg)
{
    std::size_t live = ptr_table_count(table);
    std::size_t scaled = live * 8 < 32 ? 32 : live * 8;
    if (scaled < table->slot_count)
        ptr_table_expand(table);
    ptr_table_each(table, callback, arg);
}

std::size_t ptr_table_count(const ptr_table* table) { return table->element_count - table->deleted_count; }

std::size_t ptr_table_capacity(const ptr_table* table) { return table->slot_count; }

double ptr_table_collision_ratio(const ptr_table* table)
{
    // Avoids dividing by zero before the first search.
    if (table->searches == 0)
        return 0;
    return static_cast<double>(table->collisions) / table->searches;
}
