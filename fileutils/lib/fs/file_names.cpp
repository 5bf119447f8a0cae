/*
 * Splits and joins path names as plain text, and decides whether two names mean the same directory
 * entry. The other functions build on last_name_component, which returns a pointer into its
 * argument and doesn't allocate. Copies and joined paths come from malloc and belong to the
 * caller. Only the same-entry test asks the file system.
 */
#include "fileutils/file_names.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

// Moves base to each character that follows a run of slashes, so trailing slashes stay in the
// result: "/usr/lib/" gives "lib/". A name of slashes alone, or an empty one, gives the empty
// string at its end.
char* last_name_component(const char* name)
{
    const char* base = name;
    while (*base == '/')
        base++;
    bool saw_slash = false;
    for (const char* p = base; *p; p++) {
        if (*p == '/') {
            saw_slash = true;
        } else if (saw_slash) {
            base = p;
            saw_slash = false;
        }
    }
    return const_cast<char*>(base);
}

size_t last_component_length(const char* component)
{
    size_t length = strlen(component);
    // Stopping at 1 keeps a lone "/" whole; "lib/" gives 3.
    while (length > 1 && component[length - 1] == '/')
        length--;
    return length;
}

size_t parent_dir_length(const char* name)
{
    // The prefix protects the root slash: "/usr" gives 1 and "a//b" is cut from 3 to 1, while
    // "usr" gives 0.
    size_t prefix = name[0] == '/' ? 1 : 0;
    size_t length = last_name_component(name) - name;
    while (length > prefix && name[length - 1] == '/')
        length--;
    return length;
}

char* parent_dir_copy(const char* name)
{
    size_t length = parent_dir_length(name);
    bool empty = length == 0;
    // An empty parent becomes ".", which takes two bytes with its terminator.
    char* copy = static_cast<char*>(malloc(length + (empty ? 2 : 1)));
    if (!copy)
        return nullptr;
    if (empty) {
        strcpy(copy, ".");
        return copy;
    }
    memcpy(copy, name, length);
    copy[length] = '\0';
    return copy;
}

char* parent_dir_or_die(const char* name)
{
    char* copy = parent_dir_copy(name);
    if (!copy)
        die_memory_exhausted();
    return copy;
}

char* path_join(const char* dir, const char* file, char** file_in_result)
{
    const char* dirbase = last_name_component(dir);
    size_t dirbaselen = *dirbase ? last_component_length(dirbase) : 0;
    // Trailing slashes of dir are dropped here, so "a/" and "b" are joined as "a" + "/" + "b".
    size_t dirlen = (dirbase - dir) + dirbaselen;
    const char* separator = "";
    if (dirbaselen > 0) {
        if (dir[dirlen - 1] != '/' && file[0] != '/')
            separator = "/";
    } else if (file[0] == '/') {
        // With no last component in dir, an absolute file gets a dot in front: "/" and "/b" give
        // "/./b", and "" and "/b" give "./b".
        separator = ".";
    }
    size_t separator_len = strlen(separator);
    size_t file_len = strlen(file);
    char* result = static_cast<char*>(malloc(dirlen + separator_len + file_len + 1));
    if (!result)
        return nullptr;
    memcpy(result, dir, dirlen);
    memcpy(result + dirlen, separator, separator_len);
    char* file_start = result + dirlen + separator_len;
    // The extra byte copies the terminator of file, which ends the result.
    memcpy(file_start, file, file_len + 1);
    if (file_in_result)
        *file_in_result = file_start;
    return result;
}

char* path_join_or_die(const char* dir, const char* file, char** file_in_result)
{
    char* result = path_join(dir, file, file_in_result);
    if (!result)
        die_memory_exhausted();
    return result;
}

bool same_file_name_at(int first_dirfd, const char* first, int second_dirfd, const char* second)
{
    const char* first_base = last_name_component(first);
    const char* second_base = last_name_component(second);
    size_t first_len = last_component_length(first_base);
    size_t second_len = last_component_length(second_base);
    // Different last components settle the answer before the file system is touched.
    if (first_len != second_len || memcmp(first_base, second_base, first_len) != 0)
        return false;

    // The parents are followed: through a linked directory the entry is
    // the same one.
    struct stat first_parent, second_parent;
    char* dir = parent_dir_or_die(first);
    if (fstatat(first_dirfd, dir, &first_parent, 0) != 0)
        diag_error(1, errno, "%s", dir);
    free(dir);
    dir = parent_dir_or_die(second);
    if (fstatat(second_dirfd, dir, &second_parent, 0) != 0)
        diag_error(1, errno, "%s", dir);
    free(dir);
    // One parent directory and one last component mean one entry; two hard links with different
    // last components don't match.
    return first_parent.st_dev == second_parent.st_dev && first_parent.st_ino == second_parent.st_ino;
}

bool same_file_name(const char* first, const char* second)
{
    return same_file_name_at(AT_FDCWD, first, AT_FDCWD, second);
}
