// Creating directory chains one component at a time, setting a new
// directory's owner and mode, and opening a target-directory operand.
#pragma once
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

struct savewd_record;

// (whole name cut after the component, component, argument) -> 0 or -1.
using make_ancestor_fn = int (*)(const char* dir, const char* component, void* argument);
using announce_dir_fn = void (*)(const char* dir, void* argument);

// Offset of the last component, -1 (errno) or -2 (handed to a child).
ptrdiff_t make_ancestors(char* name, savewd_record* wd, make_ancestor_fn make_dir, void* argument);
bool make_dir_and_parents(char* dir, savewd_record* wd, make_ancestor_fn make_ancestor, void* argument, mode_t mode,
                          announce_dir_fn announce, mode_t mode_bits, uid_t owner, gid_t group, bool keep_existing);
int set_new_dir_owner_mode(int fd, const char* name, mode_t creation_mode, uid_t owner, gid_t group, mode_t mode,
                           mode_t mode_bits);
int open_target_operand(const char* name, struct stat* status);
bool target_fd_usable(int fd);
