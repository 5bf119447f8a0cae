// Open-addressing hash table of element pointers with user callbacks,
// prime sizes and double hashing; and the system's common hash functions.
#pragma once

#include <cstddef>
#include <cstdint>

using ptr_table_hash_fn = std::uint32_t (*)(const void* element);
using ptr_table_equal_fn = int (*)(const void* element, const void* key);
using ptr_table_delete_fn = void (*)(void* element);
using ptr_table_alloc_fn = void* (*)(std::size_t count, std::size_t size);
using ptr_table_free_fn = void (*)(void* block);
using ptr_table_alloc_arg_fn = void* (*)(void* arg, std::size_t count, std::size_t size);
using ptr_table_free_arg_fn = void (*)(void* arg, void* block);
// Returns 0 to stop the walk.
using ptr_table_callback = int (*)(void** slot, void* arg);

// Slot markers; any other value is a live element.
inline void* const PTR_TABLE_EMPTY = nullptr;
inline void* const PTR_TABLE_DELETED = reinterpret_cast<void*>(1);

enum ptr_table_insert {
    PTR_TABLE_NO_INSERT = 0,
    PTR_TABLE_INSERT = 1
};

struct ptr_table {
    ptr_table_hash_fn hash;
    ptr_table_equal_fn equal;
    ptr_table_delete_fn delete_element;
    void** slots;
    std::size_t slot_count;
    std::size_t element_count;  // live elements plus deleted markers
    std::size_t deleted_count;
    std::uint32_t searches;
    std::uint32_t collisions;
    ptr_table_alloc_fn alloc;
    ptr_table_free_fn release;
    void* alloc_arg;
    ptr_table_alloc_arg_fn alloc_with_arg;
    ptr_table_free_arg_fn release_with_arg;
    std::uint32_t prime_index;
};

ptr_table* ptr_table_create(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                            ptr_table_delete_fn delete_element);
// Null when memory runs out.
ptr_table* ptr_table_try_create(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                ptr_table_delete_fn delete_element);
ptr_table* ptr_table_create_typed(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                  ptr_table_delete_fn delete_element, ptr_table_alloc_fn alloc,
                                  ptr_table_free_fn release);
ptr_table* ptr_table_create_split_alloc(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                        ptr_table_delete_fn delete_element, ptr_table_alloc_fn record_alloc,
                                        ptr_table_alloc_fn array_alloc, ptr_table_free_fn release);
ptr_table* ptr_table_create_with_arg(std::size_t size_hint, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                                     ptr_table_delete_fn delete_element, void* alloc_arg, ptr_table_alloc_arg_fn alloc,
                                     ptr_table_free_arg_fn release);
void ptr_table_set_functions(ptr_table* table, ptr_table_hash_fn hash, ptr_table_equal_fn equal,
                             ptr_table_delete_fn delete_element, void* alloc_arg, ptr_table_alloc_arg_fn alloc,
                             ptr_table_free_arg_fn release);
void ptr_table_destroy(ptr_table* table);
void ptr_table_empty(ptr_table* table);

void* ptr_table_find_hashed(ptr_table* table, const void* key, std::uint32_t hash);
void* ptr_table_find(ptr_table* table, const void* key);
// The slot of the matching element; otherwise null, or with PTR_TABLE_INSERT
// a free slot reserved for the key (already counted) that the caller fills.
void** ptr_table_slot_hashed(ptr_table* table, const void* key, std::uint32_t hash, ptr_table_insert insert);
void** ptr_table_slot(ptr_table* table, const void* key, ptr_table_insert insert);
void ptr_table_remove_hashed(ptr_table* table, const void* key, std::uint32_t hash);
void ptr_table_remove(ptr_table* table, const void* key);
// Aborts unless the slot lies in the table and holds a live element.
void ptr_table_clear_slot(ptr_table* table, void** slot);
void ptr_table_each(ptr_table* table, ptr_table_callback callback, void* arg);
void ptr_table_traverse(ptr_table* table, ptr_table_callback callback, void* arg);

std::size_t ptr_table_count(const ptr_table* table);
std::size_t ptr_table_capacity(const ptr_table* table);
double ptr_table_collision_ratio(const ptr_table* table);
// Index of the smallest table prime not below size; aborts beyond the largest.
unsigned ptr_table_prime_index(unsigned long size);
// Returns 1, or 0 when the new array cannot be allocated (table unchanged).
int ptr_table_expand(ptr_table* table);

std::uint32_t string_hash(const char* text);
bool string_equal(const char* a, const char* b);
std::uint32_t ptr_identity_hash(const void* pointer);
bool ptr_identity_equal(const void* a, const void* b);
std::uint32_t jenkins_hash_bytes(const void* bytes, std::size_t length, std::uint32_t initial);
