// Child-process pipelines: programs run one after another, each one's
// standard output feeding the next one's standard input through pipes or
// temporary files; then their statuses and times are collected.
#pragma once

#include <cstdio>

struct pex_pipeline;

struct pex_child_times {
    unsigned long user_seconds;
    unsigned long user_microseconds;
    unsigned long system_seconds;
    unsigned long system_microseconds;
};

// Pipeline flags.
enum : int {
    PEX_RECORD_TIMES = 0x1,
    PEX_USE_PIPES = 0x2,
    PEX_KEEP_TEMPS = 0x4,
};

// Stage flags.
enum : int {
    PEX_FINAL_STAGE = 0x1,
    PEX_SEARCH_PATH = 0x2,
    PEX_OUTPUT_SUFFIX = 0x4,
    PEX_STDERR_INTO_STDOUT = 0x8,
    PEX_BINARY_STDIN = 0x10,
    PEX_BINARY_STDOUT = 0x20,
    PEX_STDERR_TO_PIPE = 0x40,
    PEX_BINARY_STDERR = 0x80,
    PEX_APPEND_STDOUT = 0x100,
    PEX_APPEND_STDERR = 0x200,
};

// A new pipeline on the POSIX back end.
pex_pipeline* pex_create(int flags, const char* program_name, const char* temp_base);

// Starts the next program. Null on success, else a static message with
// *error_number set (0 for usage errors).
const char* pex_run_stage(pex_pipeline* pipeline, int flags, const char* program, char* const* argv,
                          const char* output_name, const char* error_name, int* error_number);
// As pex_run_stage with an environment vector (null: inherit).
const char* pex_run_stage_with_environment(pex_pipeline* pipeline, int flags, const char* program, char* const* argv,
                                           char* const* environment, const char* output_name, const char* error_name,
                                           int* error_number);

// 1, or 0 when waiting failed; entries beyond the child count are zeroed.
int pex_collect_statuses(pex_pipeline* pipeline, int count, int* statuses);
int pex_collect_times(pex_pipeline* pipeline, int count, pex_child_times* times);
// Closes, waits (terminating programs still running), removes temporary files, frees.
void pex_release(pex_pipeline* pipeline);

std::FILE* pex_open_input_file(pex_pipeline* pipeline, int flags, const char* name);
std::FILE* pex_open_input_pipe(pex_pipeline* pipeline, int binary);
std::FILE* pex_read_output_stream(pex_pipeline* pipeline, int binary);
std::FILE* pex_read_error_stream(pex_pipeline* pipeline, int binary);
