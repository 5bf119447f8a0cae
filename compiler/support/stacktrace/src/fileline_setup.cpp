// Opening files and the lazy one-time set-up of file/line information.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "elf_reader.h"

int stack_trace_open_file(const char* path, stack_trace_error_callback error_callback, void* data, int* missing)
{
    if (missing != nullptr)
        *missing = 0;
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (missing != nullptr && (errno == ENOENT || errno == EACCES))
            *missing = 1;
        else
            error_callback(data, path, errno);
        return -1;
    }
    // Older kernels may ignore O_CLOEXEC; the result does not matter.
    (void)fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    return descriptor;
}

int stack_trace_close_file(int descriptor, stack_trace_error_callback error_callback, void* data)
{
    if (close(descriptor) < 0) {
        error_callback(data, "close", errno);
        return 0;
    }
    return 1;
}

namespace {

// Opens the first candidate for the running executable. Returns the
// descriptor, -1 when none exists, -2 after a reported open failure.
int open_executable(stack_trace_state* state, stack_trace_error_callback error_callback, void* data,
                    const char** opened_name, char* process_path, size_t path_size)
{
    snprintf(process_path, path_size, "/proc/%ld/object/a.out", static_cast<long>(getpid()));
    const char* candidates[] = {state->file, "/proc/self/exe", "/proc/curproc/file", process_path};
    for (const char* candidate : candidates) {
        if (candidate == nullptr)
            continue;
        int missing = 0;
        int descriptor = stack_trace_open_file(candidate, error_callback, data, &missing);
        if (descriptor >= 0) {
            *opened_name = candidate;
            return descriptor;
        }
        if (!missing)
            return -2;
    }
    return -1;
}

}  // namespace

int stack_trace_fileline_setup(stack_trace_state* state, stack_trace_error_callback error_callback, void* data)
{
    if (stack_trace_load(state, &state->setup_failed)) {
        error_callback(data, "failed to read executable information", -1);
        return 0;
    }
    if (stack_trace_load(state, &state->lookup_function) != nullptr)
        return 1;

    char process_path[64];
    const char* name = nullptr;
    int descriptor = open_executable(state, error_callback, data, &name, process_path, sizeof process_path);
    stack_trace_lookup_function lookup = nullptr;
    bool ok = false;
    if (descriptor == -1) {
        if (state->file != nullptr)
            error_callback(data, state->file, ENOENT);
        else
            error_callback(data, "strandel could not find executable to open", 0);
    } else if (descriptor >= 0) {
        ok = elf_setup_readers(state, name, descriptor, error_callback, data, &lookup) != 0;
    }
    if (!ok) {
        stack_trace_store(state, &state->setup_failed, 1);
        return 0;
    }
    stack_trace_store(state, &state->lookup_function, lookup);
    return 1;
}
