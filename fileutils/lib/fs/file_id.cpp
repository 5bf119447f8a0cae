/*
 * Keeps files in a hash set as heap records that pair a name with the inode and device of a stat
 * result. Adding builds a record and hands it to the set, while a lookup compares a temporary
 * record on the stack. Both accept a null set, which remembers nothing.
 */
#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "fileutils/file_names.h"
#include "fileutils/hash_set.h"

#include <cstdlib>
#include <cstring>

size_t file_id_hash_name_ino(const void* entry, size_t size)
{
    const file_id* id = static_cast<const file_id*>(entry);
    // The device is left out, so equal names and inodes on two devices share a bucket and the
    // comparator separates them.
    return (name_hash_rot9(id->name, size) ^ id->inode) % size;
}

// Without the name, spellings such as a and ./a hash alike, which file_id_same_file needs to match
// them.
size_t file_id_hash_ino(const void* entry, size_t size) { return static_cast<const file_id*>(entry)->inode % size; }

bool file_id_equal_exact(const void* a, const void* b)
{
    const file_id* x = static_cast<const file_id*>(a);
    const file_id* y = static_cast<const file_id*>(b);
    return x->inode == y->inode && x->device == y->device && strcmp(x->name, y->name) == 0;
}

bool file_id_same_file(const void* a, const void* b)
{
    const file_id* x = static_cast<const file_id*>(a);
    const file_id* y = static_cast<const file_id*>(b);
    // The integers come first because same_file_name has to stat both parent directories.
    return x->inode == y->inode && x->device == y->device && same_file_name(x->name, y->name);
}

void file_id_free(void* entry)
{
    file_id* id = static_cast<file_id*>(entry);
    free(id->name);
    free(id);
}

void seen_set_add(hash_set* set, const char* name, const struct stat* status)
{
    if (!set)
        return;
    file_id* id = static_cast<file_id*>(alloc_or_die(sizeof(file_id)));
    id->name = dup_string_or_die(name);
    id->inode = status->st_ino;
    id->device = status->st_dev;
    void* stored = hash_set_insert(set, id);
    if (!stored)
        die_memory_exhausted();
    // Another pointer means an equal record was already there, so the new one still belongs to
    // this function.
    if (stored != id)
        file_id_free(id);
}

bool seen_set_has(const hash_set* set, const char* name, const struct stat* status)
{
    if (!set)
        return false;
    // The probe borrows the caller's name; it serves one lookup and is not stored or freed.
    file_id probe = {const_cast<char*>(name), static_cast<uint64_t>(status->st_ino),
                     static_cast<uint64_t>(status->st_dev)};
    return hash_set_find(set, &probe) != nullptr;
}
