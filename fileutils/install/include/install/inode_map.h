// The map from copied source files to their destinations, the option
// record's two sets, and links that replace a destination atomically.
#pragma once
#include <sys/types.h>

struct copy_options;

void inode_map_init();
void inode_map_free();
// The name recorded earlier for (inode, device), or null after recording name.
const char* inode_map_remember(const char* name, ino_t inode, dev_t device);
const char* inode_map_lookup(ino_t inode, dev_t device);
void inode_map_forget(ino_t inode, dev_t device);
void init_dest_record(copy_options* co);
void init_src_record(copy_options* co);
// Frees both sets of the option record.
void free_file_id_records(copy_options* co);

bool make_hard_link(const char* src_name, int src_dirfd, const char* src_relname, const char* dst_name, int dst_dirfd,
                    const char* dst_relname, bool replace, bool verbose, bool follow);
// 0 linked, -1 linked by replacing, else an error number.
int link_force(int src_dirfd, const char* src, int dst_dirfd, const char* dst, int flags, bool replace,
               int earlier_error);
int symlink_force(const char* target, int dst_dirfd, const char* dst, bool replace, int earlier_error);
