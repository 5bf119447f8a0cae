// The record of one regular-file copy in progress, shared by its steps.
#pragma once
#include <sys/stat.h>

struct copy_options;

struct regular_copy {
    const char* src_name;
    const char* dst_name;
    int dst_dirfd;
    const char* dst_relname;
    const copy_options* co;
    mode_t dst_mode;                // the provisional mode
    mode_t omitted_bits;            // left out of it at creation
    const struct stat* src_status;  // taken by the engine before the open
    bool dst_is_new;

    int src_fd = -1;
    int dst_fd = -1;
    struct stat src_open = {};  // of the open source
    struct stat dst_status = {};
    mode_t src_mode = 0;           // the mode to keep
    mode_t extra_permissions = 0;  // owner-write added for the copy
    bool data_copy_required = false;
    bool created = false;          // by this copy, under its name
    bool discard_created = false;  // its data is incomplete
    char* buffer = nullptr;
};

// Copies the data, keeping holes; reports its failure.
bool copy_file_data(regular_copy& rc);
