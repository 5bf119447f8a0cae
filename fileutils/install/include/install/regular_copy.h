// Copying the contents of one file: clone, in-kernel range copy, or a
// read/write loop that keeps holes; then the destination's attributes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

struct copy_options;

enum copy_debug_value {
    DEBUG_UNKNOWN = 0,
    DEBUG_NO = 1,
    DEBUG_YES = 2,
    DEBUG_SEEK_HOLE = 3,
    DEBUG_SEEK_HOLE_ZEROS = 4,
    DEBUG_AVOIDED = 5,
    DEBUG_UNSUPPORTED = 6,
};

struct copy_debug_state {
    copy_debug_value offload;
    copy_debug_value reflink;
    copy_debug_value sparse_detection;
};

// The summary of the last regular-file copy.
extern copy_debug_state copy_debug;

// dst_status, when given, receives the destination's status as created (an
// inode number of 0 when none was taken).
bool copy_regular_file(const char* src_name, const char* dst_name, int dst_dirfd, const char* dst_relname,
                       const copy_options* co, mode_t dst_mode, mode_t omitted_bits, bool* new_dst,
                       const struct stat* src_status, struct stat* dst_status = nullptr);
bool copy_sparse_data(int src_fd, int dst_fd, char** buffer, size_t buffer_size, size_t hole_size, bool punch_holes,
                      bool allow_range_copy, const char* src_name, const char* dst_name, uintmax_t max_read,
                      off_t* total_read, bool* ends_in_hole);
bool make_hole(int fd, const char* name, bool punch, off_t size);
bool write_zero_run(int fd, off_t size);
