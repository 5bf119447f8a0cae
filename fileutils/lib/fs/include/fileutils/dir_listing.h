// Listing a directory into one block of NUL-terminated names, ended by an
// extra NUL; reading symbolic links of any length; renaming with flags.
#pragma once
#include <dirent.h>
#include <sys/types.h>

enum dir_order {
    DIR_ORDER_NONE = 0,
    DIR_ORDER_NAME = 1,
    DIR_ORDER_INODE = 2
};

struct dir_name_entry {
    char* name;
    ino_t inode;
};

int dirent_order_name(const void* a, const void* b);
int dirent_order_inode(const void* a, const void* b);
// Null with errno set; never lists "", "." or "..".
char* read_dir_sorted_stream(DIR* stream, dir_order order);
char* read_dir_sorted(const char* name, dir_order order);

// The target of a symbolic link as a new string, or null (errno).
char* read_link_grow(const char* name, size_t size_hint);
char* read_link_at_grow(int dirfd, const char* name, size_t size_hint);

constexpr unsigned RENAME_FLAG_NOREPLACE = 1;
int rename_at_flags(int from_dirfd, const char* from, int to_dirfd, const char* to, unsigned flags);
