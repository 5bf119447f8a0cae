// Internal consistency checks: a failed check reports an internal compiler
// error naming the source place of the check, with a stack trace of the
// process, and does not return.
#pragma once

#include <cstdint>

[[noreturn]] void internal_check_failed(const char* path, int line, const char* function);

// `path` relative to the deepest directory it shares with the diagnostics'
// own sources; a pointer into `path`.
const char* trim_source_path(const char* path);

// Callbacks of the stack walk. `data` of print_stack_frame is the int frame
// counter; it returns nonzero to stop the walk.
int print_stack_frame(void* data, std::uintptr_t pc, const char* file, int line, const char* function);
void print_stack_trace_error(void* data, const char* message, int error_number);

#define TOV_INTERNAL_CHECK(condition)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            internal_check_failed(__FILE__, __LINE__, __func__);                                                       \
    } while (0)

#define TOV_UNREACHABLE() internal_check_failed(__FILE__, __LINE__, __func__)
