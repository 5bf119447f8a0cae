/*
 * Keeps one record per distinct text in an open-addressing table whose size is a power of two. A
 * lookup probes from the text's hash until it meets a match or an empty slot, and may then insert
 * a record from alloc_entry with its own copy of the text. The table doubles at three quarters
 * full, which leaves empty slots to end the probing. Purging leaves a marker rather than an empty
 * slot, so that probe paths running through it stay intact.
 */
#include "containers/string_pool.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

string_pool_entry* const deleted_entry = reinterpret_cast<string_pool_entry*>(~std::uintptr_t{0});

bool is_live(const string_pool_entry* entry) { return entry != nullptr && entry != deleted_entry; }

// The step is odd, so in a power-of-two table it reaches every slot. With hash 5 and mask 7 it is
// 5, and the probe visits 5, 2, 7, 4, 1, 6, 3, 0.
std::uint32_t probe_step(std::uint32_t hash, std::uint32_t mask) { return ((hash * 17) & mask) | 1; }

bool entry_matches(const string_pool_entry* entry, const unsigned char* text, std::size_t length, std::uint32_t hash)
{
    return entry->hash == hash && entry->length == length && std::memcmp(entry->text, text, length) == 0;
}

// Markers are dropped, and live entries are placed by their stored hash with no text comparison,
// as they are already distinct. Only the pointers move, so entries returned earlier stay valid.
void expand(string_pool* pool)
{
    std::uint32_t size = pool->slot_count * 2;
    std::uint32_t mask = size - 1;
    auto** slots = static_cast<string_pool_entry**>(calloc_or_exit(size, sizeof(string_pool_entry*)));
    for (std::uint32_t i = 0; i < pool->slot_count; ++i) {
        string_pool_entry* entry = pool->slots[i];
        if (!is_live(entry))
            continue;
        std::uint32_t index = entry->hash & mask;
        if (slots[index] != nullptr) {
            std::uint32_t step = probe_step(entry->hash, mask);
            do
                index = (index + step) & mask;
            while (slots[index] != nullptr);
        }
        slots[index] = entry;
    }
    if (pool->slots_owned)
        std::free(pool->slots);
    pool->slots = slots;
    pool->slot_count = size;
    pool->slots_owned = true;
}

const unsigned char* copy_text(string_pool* pool, const unsigned char* text, std::size_t length)
{
    if (pool->alloc_text != nullptr) {
        auto* copy = static_cast<unsigned char*>(pool->alloc_text(length + 1));
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        return copy;
    }
    obstack_append_terminated(&pool->text_store, text, length);
    return static_cast<const unsigned char*>(obstack_close_object(&pool->text_store));
}

}  // namespace

// alloc_entry is still null on return and must be set before the first inserting lookup.
string_pool* string_pool_create(unsigned order)
{
    auto* pool = static_cast<string_pool*>(calloc_or_exit(1, sizeof(string_pool)));
    pool->slot_count = std::uint32_t{1} << (order % 32);
    pool->slots = static_cast<string_pool_entry**>(calloc_or_exit(pool->slot_count, sizeof(string_pool_entry*)));
    pool->slots_owned = true;
    obstack_init_sized(&pool->text_store, 0, 0, malloc_or_exit, std::free);
    pool->text_store.alignment_mask = 0;
    return pool;
}

// Entry records, and texts obtained from alloc_text, are not freed here.
void string_pool_destroy(string_pool* pool)
{
    obstack_release_to(&pool->text_store, nullptr);
    if (pool->slots_owned)
        std::free(pool->slots);
    std::free(pool);
}

std::uint32_t string_pool_hash(const unsigned char* text, std::size_t length)
{
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < length; ++i)
        hash = hash * 67 + (text[i] - 113u);
    // Adding the length separates "q" and "qq", which would both be 0 without it and become 1 and
    // 2.
    return hash + static_cast<std::uint32_t>(length);
}

string_pool_entry* string_pool_lookup(string_pool* pool, const unsigned char* text, std::size_t length,
                                      string_pool_insert insert)
{
    return string_pool_lookup_with_hash(pool, text, length, string_pool_hash(text, length), insert);
}

// The same text must come with the same hash each time, since a different hash counts as a
// different text.
string_pool_entry* string_pool_lookup_with_hash(string_pool* pool, const unsigned char* text, std::size_t length,
                                                std::uint32_t hash, string_pool_insert insert)
{
    std::uint32_t mask = pool->slot_count - 1;
    std::uint32_t index = hash & mask;
    ++pool->searches;
    string_pool_entry** deleted_slot = nullptr;
    string_pool_entry* entry = pool->slots[index];
    if (entry != nullptr) {
        if (entry == deleted_entry)
            deleted_slot = &pool->slots[index];
        else if (entry_matches(entry, text, length, hash))
            return entry;
        std::uint32_t step = probe_step(hash, mask);
        for (;;) {
            ++pool->collisions;
            index = (index + step) & mask;
            entry = pool->slots[index];
            if (entry == nullptr)
                break;
            // The first marker is remembered for reuse, but the search goes on because the text
            // may lie further along.
            if (entry == deleted_entry) {
                if (deleted_slot == nullptr)
                    deleted_slot = &pool->slots[index];
            } else if (entry_matches(entry, text, length, hash)) {
                return entry;
            }
        }
    }
    if (insert == STRING_POOL_NO_INSERT)
        return nullptr;
    string_pool_entry** slot = deleted_slot != nullptr ? deleted_slot : &pool->slots[index];
    // alloc_entry must not insert into this pool: slot points into the current array, which expand
    // may replace.
    entry = pool->alloc_entry(pool);
    entry->length = static_cast<std::uint32_t>(length);
    entry->hash = hash;
    entry->text = copy_text(pool, text, length);
    *slot = entry;
    // With 8 slots the sixth entry triggers growth, as 6 * 4 reaches 8 * 3.
    if (++pool->element_count * 4 >= pool->slot_count * 3)
        expand(pool);
    return entry;
}

void string_pool_for_each(string_pool* pool, string_pool_callback callback, void* arg)
{
    for (std::uint32_t i = 0; i < pool->slot_count; ++i)
        if (is_live(pool->slots[i]) && callback(pool->user, pool->slots[i], arg) == 0)
            return;
}

// element_count is not lowered, so purged entries still count towards growth.
void string_pool_purge(string_pool* pool, string_pool_callback callback, void* arg)
{
    for (std::uint32_t i = 0; i < pool->slot_count; ++i)
        if (is_live(pool->slots[i]) && callback(pool->user, pool->slots[i], arg) != 0)
            pool->slots[i] = deleted_entry;
}

// Replaces the table without merging. slot_count must be a power of two, a null slot must remain
// to end lookups, and an owned array must be one that std::free accepts.
void string_pool_load(string_pool* pool, string_pool_entry** slots, std::uint32_t slot_count,
                      std::uint32_t element_count, bool owned)
{
    if (pool->slots_owned)
        std::free(pool->slots);
    pool->slots = slots;
    pool->slot_count = slot_count;
    pool->element_count = element_count;
    pool->slots_owned = owned;
}
