// Destinations that are neither directories nor regular-file copies:
// symbolic links to the source, FIFOs, device nodes and copied links.
#pragma once
#include <sys/stat.h>

struct copy_options;

// Each reports its failure and returns false.
bool make_symbolic_link_to_source(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                                  const copy_options* co);
// existing_dst: the destination's status when it existed, else null.
bool create_special_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                         const struct stat* src_status, mode_t mode, const copy_options* co,
                         const struct stat* existing_dst);
