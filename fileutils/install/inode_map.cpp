/*
 * Remembers under which destination name each source file was first copied, keyed by inode and
 * device, and manages the two file sets of an option record. The map is a single one for the
 * process: inode_map_init must run before inode_map_remember, whereas lookup and forget accept a
 * missing map. Returned names belong to the map and last until their entry is forgotten or the map
 * is freed.
 */
#include "install/inode_map.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/hash_set.h"
#include "install/copy_options.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// The name is a heap copy owned by the entry; the stack probes used for searching leave it null.
struct inode_map_entry {
    ino_t inode;
    dev_t device;
    char* name;
};

hash_set* inode_map = nullptr;

// Leaving the device out is allowed: equal entries still hash alike, and files with one inode
// number on two devices merely share a bucket until entry_equal separates them.
size_t entry_hash(const void* entry, size_t size) { return static_cast<const inode_map_entry*>(entry)->inode % size; }

bool entry_equal(const void* a, const void* b)
{
    const inode_map_entry* x = static_cast<const inode_map_entry*>(a);
    const inode_map_entry* y = static_cast<const inode_map_entry*>(b);
    return x->inode == y->inode && x->device == y->device;
}

void entry_free(void* entry)
{
    free(static_cast<inode_map_entry*>(entry)->name);
    free(entry);
}

hash_set* create_file_id_set(hash_set_hasher hasher)
{
    hash_set* set = hash_set_create(61, nullptr, hasher, file_id_same_file, file_id_free);
    if (!set)
        die_memory_exhausted();
    return set;
}

}  // namespace

void inode_map_init()
{
    inode_map = hash_set_create(103, nullptr, entry_hash, entry_equal, entry_free);
    if (!inode_map)
        die_memory_exhausted();
}

void inode_map_free()
{
    if (inode_map)
        hash_set_destroy(inode_map);
    inode_map = nullptr;
}

// The first name wins. Remembering "d/a" for inode 7 on device 1 returns null; "d/b" for the same
// pair then returns "d/a" and is itself discarded.
const char* inode_map_remember(const char* name, ino_t inode, dev_t device)
{
    inode_map_entry* entry = static_cast<inode_map_entry*>(alloc_or_die(sizeof *entry));
    entry->inode = inode;
    entry->device = device;
    entry->name = dup_string_or_die(name);
    void* stored = hash_set_insert(inode_map, entry);
    if (!stored)
        die_memory_exhausted();
    // Getting the same pointer back means the set took ownership of the new entry; a different one
    // is the older match, and the new entry must be freed.
    if (stored == entry)
        return nullptr;
    entry_free(entry);
    return static_cast<inode_map_entry*>(stored)->name;
}

const char* inode_map_lookup(ino_t inode, dev_t device)
{
    if (!inode_map)
        return nullptr;
    inode_map_entry probe = {inode, device, nullptr};
    void* found = hash_set_find(inode_map, &probe);
    return found ? static_cast<inode_map_entry*>(found)->name : nullptr;
}

void inode_map_forget(ino_t inode, dev_t device)
{
    if (!inode_map)
        return;
    inode_map_entry probe = {inode, device, nullptr};
    // Removal hands the entry back instead of freeing it, and any name obtained from it earlier
    // becomes invalid here.
    if (void* removed = hash_set_remove(inode_map, &probe))
        entry_free(removed);
}

void init_dest_record(copy_options* co) { co->created_dests = create_file_id_set(file_id_hash_name_ino); }

void init_src_record(copy_options* co) { co->seen_sources = create_file_id_set(file_id_hash_ino); }

void free_file_id_records(copy_options* co)
{
    // Iterating over the addresses of the fields lets the reset reach the record itself, so a
    // second call finds nulls and does nothing.
    for (hash_set** set : {&co->created_dests, &co->seen_sources}) {
        if (*set)
            hash_set_destroy(*set);
        *set = nullptr;
    }
}
