// A chained hash table of caller-owned entries with recycled overflow
// nodes, and the file_id entries of seen sets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

struct hash_bucket {
    // The table holds pointers to entries, so the fields that the hasher and comparator read must
    // not change while an entry is in the table; otherwise later lookups go to another chain.
    void* data;
    hash_bucket* next;
};

struct hash_set_tuning {
    float shrink_below;
    float shrink_to;
    float grow_above;
    float grow_by;
    bool size_is_buckets;
};

using hash_set_hasher = size_t (*)(const void* entry, size_t bucket_count);
using hash_set_comparator = bool (*)(const void* a, const void* b);
using hash_set_freer = void (*)(void* entry);

struct hash_set {
    hash_bucket* buckets;
    const hash_bucket* bucket_limit;
    size_t bucket_count;
    size_t buckets_used;
    size_t entry_count;
    const hash_set_tuning* tuning;
    // The result selects a bucket, so it must be below the bucket count passed in. A key taken
    // modulo the count keeps this rule: key 35 with 16 buckets gives 3. Entries that the
    // comparator holds equal must hash alike, or a lookup searches the wrong chain.
    hash_set_hasher hasher;
    hash_set_comparator comparator;
    // With free as the freer, each entry handed to the table must come from malloc.
    hash_set_freer data_freer;
    hash_bucket* free_nodes;
};

extern const hash_set_tuning hash_set_default_tuning;

hash_set* hash_set_create(size_t size_hint, const hash_set_tuning* tuning, hash_set_hasher hasher,
                          hash_set_comparator comparator, hash_set_freer data_freer);
void hash_set_destroy(hash_set* table);
void hash_set_clear(hash_set* table);
void hash_set_tuning_reset(hash_set_tuning* tuning);
// The bucket count a hint gives, or 0 with ENOMEM.
size_t hash_set_bucket_count_for(size_t size_hint, const hash_set_tuning* tuning);

// The key needs only the fields that the table's hasher and comparator read, so a partly filled
// local entry can serve as a probe.
void* hash_set_find(const hash_set* table, const void* key);
size_t hash_set_bucket_count(const hash_set* table);
size_t hash_set_buckets_used(const hash_set* table);
size_t hash_set_size(const hash_set* table);
size_t hash_set_longest_chain(const hash_set* table);
bool hash_set_check(const hash_set* table);
void hash_set_print_stats(const hash_set* table, FILE* stream);

void* hash_set_first(const hash_set* table);
void* hash_set_next(const hash_set* table, const void* entry);
size_t hash_set_collect(const hash_set* table, void** array, size_t capacity);
size_t hash_set_for_each(const hash_set* table, bool (*function)(void* entry, void* user), void* user);

int hash_set_insert_if_new(hash_set* table, const void* entry, const void** matched);
// Gives back the entry now in the table, which is either the one passed in or an equal one stored
// before, or null on failure. Comparing the result with the argument tells a caller whether it
// still owns its entry.
void* hash_set_insert(hash_set* table, void* entry);
void* hash_set_remove(hash_set* table, const void* key);
void* hash_set_erase(hash_set* table, const void* key);
bool hash_set_resize(hash_set* table, size_t size_hint);

size_t hash_set_ptr_hasher(const void* entry, size_t bucket_count);
bool hash_set_ptr_equal(const void* a, const void* b);
size_t hash_set_string_hasher(const void* entry, size_t bucket_count);
size_t name_hash_rot9(const char* name, size_t table_size);

struct file_id {
    char* name;
    uint64_t inode;
    uint64_t device;
};

// Choose the hasher to suit the comparator: one that hashes the name must not be paired with a
// comparator that ignores names.
size_t file_id_hash_name_ino(const void* entry, size_t size);
size_t file_id_hash_ino(const void* entry, size_t size);
bool file_id_equal_exact(const void* a, const void* b);
bool file_id_same_file(const void* a, const void* b);
void file_id_free(void* entry);

void seen_set_add(hash_set* set, const char* name, const struct stat* status);
bool seen_set_has(const hash_set* set, const char* name, const struct stat* status);
