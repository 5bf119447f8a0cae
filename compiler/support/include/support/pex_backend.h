// The pipeline record and the table of operations through which a pipeline
// reaches the operating system.
#pragma once

#include "support/pex.h"

#include <sys/types.h>

struct pex_backend {
    int (*open_read)(pex_pipeline*, const char* name, int binary);
    int (*open_write)(pex_pipeline*, const char* name, int binary, int append);
    pid_t (*start_child)(pex_pipeline*, int flags, const char* program, char* const* argv, char* const* environment,
                         int in, int out, int err, int to_close, const char** message, int* error_number);
    int (*close)(pex_pipeline*, int descriptor);
    pid_t (*wait)(pex_pipeline*, pid_t pid, int* status, pex_child_times* times, int done, const char** message,
                  int* error_number);
    int (*pipe)(pex_pipeline*, int* descriptors, int binary);
    std::FILE* (*read_stream)(pex_pipeline*, int descriptor, int binary);
    std::FILE* (*write_stream)(pex_pipeline*, int descriptor, int binary);
    void (*cleanup)(pex_pipeline*);
};

struct pex_pipeline {
    int flags;
    const char* program_name;
    const char* temp_base;
    int next_input;         // 0 at creation, -1 once the final program runs
    char* next_input_name;  // previous program's output file, without pipes
    int next_input_name_owned;
    int error_pipe;  // read end of the last program's error pipe, or -1
    int child_count;
    pid_t* children;
    int* statuses;
    pex_child_times* times;
    int children_waited;
    std::FILE* input_stream;
    std::FILE* output_stream;
    std::FILE* error_stream;
    int remove_count;
    char** remove_names;
    const pex_backend* backend;
    void* backend_data;
};

extern const pex_backend pex_posix_backend;

// Fills a new pipeline record (malloc_or_exit) for any back end.
pex_pipeline* pex_init_common(int flags, const char* program_name, const char* temp_base, const pex_backend* backend);
