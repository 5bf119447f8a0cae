/*
 * Reads a directory into one block of names, each ended by a NUL byte, with one more NUL to close
 * the list. Sorted orders collect entries in an array first and copy them to the block afterwards,
 * while the unsorted order writes to the block directly. A null result means failure with errno
 * set, so an empty directory still gives a block.
 */
#include "fileutils/dir_listing.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/safe_fd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

int dirent_order_name(const void* a, const void* b)
{
    return strcmp(static_cast<const dir_name_entry*>(a)->name, static_cast<const dir_name_entry*>(b)->name);
}

int dirent_order_inode(const void* a, const void* b)
{
    ino_t x = static_cast<const dir_name_entry*>(a)->inode;
    ino_t y = static_cast<const dir_name_entry*>(b)->inode;
    // Compared rather than subtracted, since an inode difference need not fit an int.
    return x < y ? -1 : x > y;
}

namespace {

bool skipped_name(const char* name)
{
    return name[0] == '\0' || (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')));
}

struct name_block {
    char* data = nullptr;
    size_t used = 0;
    size_t size = 0;

    void append(const char* name, size_t length)
    {
        while (used + length + 1 > size)
            data = static_cast<char*>(grow_buffer_or_die(data, &size));
        memcpy(data + used, name, length + 1);
        used += length + 1;
    }
};

}  // namespace

char* read_dir_sorted_stream(DIR* stream, dir_order order)
{
    if (!stream)
        return nullptr;
    name_block block;
    dir_name_entry* entries = nullptr;
    size_t count = 0, capacity = 0;
    for (;;) {
        // readdir returns null both at the end and on error; errno is cleared before each call so
        // that the test after the loop can tell which.
        errno = 0;
        struct dirent* entry = readdir(stream);
        if (!entry)
            break;
        const char* name = entry->d_name;
        if (skipped_name(name))
            continue;
        if (order == DIR_ORDER_NONE) {
            block.append(name, strlen(name));
            continue;
        }
        if (count == capacity)
            entries = static_cast<dir_name_entry*>(grow_array_or_die(entries, &capacity, sizeof *entries));
        // The next readdir may overwrite the entry, so the name is copied.
        entries[count].name = dup_string_or_die(name);
        entries[count].inode = entry->d_ino;
        count++;
    }
    if (errno != 0) {
        int saved = errno;
        for (size_t i = 0; i < count; i++)
            free(entries[i].name);
        free(entries);
        free(block.data);
        errno = saved;
        return nullptr;
    }
    if (order != DIR_ORDER_NONE && count > 0) {
        qsort(entries, count, sizeof *entries, order == DIR_ORDER_NAME ? dirent_order_name : dirent_order_inode);
        for (size_t i = 0; i < count; i++) {
            block.append(entries[i].name, strlen(entries[i].name));
            free(entries[i].name);
        }
    }
    free(entries);
    // With names a and b the block is now a, NUL, b, NUL, NUL; an empty directory leaves a single
    // NUL.
    block.append("", 0);
    return block.data;
}

char* read_dir_sorted(const char* name, dir_order order)
{
    DIR* stream = opendir_safe_fd(name);
    if (!stream)
        return nullptr;
    char* block = read_dir_sorted_stream(stream, order);
    int saved = errno;
    // A failed close discards the listing, and its errno replaces the saved one.
    if (closedir(stream) != 0) {
        saved = errno;
        free(block);
        block = nullptr;
    }
    errno = saved;
    return block;
}
