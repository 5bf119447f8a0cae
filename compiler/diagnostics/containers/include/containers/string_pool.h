// Unique texts: looking up the same bytes twice gives the same entry. The
// entries are the user's records, each beginning with a string_pool_entry;
// the pool owns the slot array and the copies of the texts.
#pragma once

#include "support/obstack.h"

#include <cstddef>
#include <cstdint>

struct string_pool_entry {
    const unsigned char* text;
    std::uint32_t length;
    std::uint32_t hash;
};

struct string_pool;

using string_pool_entry_alloc_fn = string_pool_entry* (*)(string_pool*);
using string_pool_text_alloc_fn = void* (*)(std::size_t);
// Returns 0 to stop a walk (for_each) or non-zero to delete (purge).
using string_pool_callback = int (*)(void* user, string_pool_entry* entry, void* arg);

enum string_pool_insert {
    STRING_POOL_NO_INSERT = 0,
    STRING_POOL_INSERT = 1
};

struct string_pool {
    obstack text_store;  // alignment mask 0: texts are packed
    string_pool_entry** slots;
    string_pool_entry_alloc_fn alloc_entry;
    string_pool_text_alloc_fn alloc_text;  // null: texts go to text_store
    std::uint32_t slot_count;
    std::uint32_t element_count;
    void* user;
    std::uint32_t searches;
    std::uint32_t collisions;
    bool slots_owned;
};

// Pool with 2^(order mod 32) slots; the user then sets the callbacks.
string_pool* string_pool_create(unsigned order);
void string_pool_destroy(string_pool* pool);
std::uint32_t string_pool_hash(const unsigned char* text, std::size_t length);
string_pool_entry* string_pool_lookup(string_pool* pool, const unsigned char* text, std::size_t length,
                                      string_pool_insert insert);
string_pool_entry* string_pool_lookup_with_hash(string_pool* pool, const unsigned char* text, std::size_t length,
                                                std::uint32_t hash, string_pool_insert insert);
void string_pool_for_each(string_pool* pool, string_pool_callback callback, void* arg);
void string_pool_purge(string_pool* pool, string_pool_callback callback, void* arg);
void string_pool_load(string_pool* pool, string_pool_entry** slots, std::uint32_t slot_count,
                      std::uint32_t element_count, bool owned);
void string_pool_dump_statistics(string_pool* pool);
// Square root by Newton steps; a negative argument fails a consistency check.
double approx_sqrt(double x);
