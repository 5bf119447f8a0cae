// Failed internal consistency checks and the stack trace of the report.

#include "diagnostics/internal_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "diagnostics/diagnostic_engine.h"
#include "internal_error_backtrace.h"
#include "support/alloc_or_exit.h"
#include "support/demangle.h"
#include "support/filenames.h"
#include "support/stack_trace.h"

namespace {

constexpr int kMaxFrames = 20;

// Frame names demangle with parameters, in full and by the Itanium scheme.
constexpr unsigned kDemangleOptions =
    DEMANGLE_SHOW_PARAMETERS | DEMANGLE_ANSI_QUALIFIERS | DEMANGLE_FULL_STD_NAMES | DEMANGLE_ITANIUM_SCHEME;

// The diagnostics' own sources: frames in them are left out until the
// first frame outside them has been printed.
constexpr const char* kReportingSources[] = {
    "internal_error.cpp",
    "diagnostic_report.cpp",
    "diagnostic_entry_points.cpp",
    "diagnostic_engine.cpp",
};

// Functions at which the trace ends (the frame itself is not printed).
constexpr const char* kStopNames[] = {"main"};

bool is_reporting_source(const char* file)
{
    const char* base = path_basename(file);
    for (const char* source : kReportingSources) {
        if (std::strcmp(base, source) == 0)
            return true;
    }
    return false;
}

bool is_stop_name(const char* name)
{
    for (const char* stop : kStopNames) {
        const std::size_t length = std::strlen(stop);
        if (std::strncmp(name, stop, length) == 0 && (name[length] == '\0' || name[length] == '('))
            return true;
    }
    return false;
}

const char* skip_parent_steps(const char* path)
{
    while (std::strncmp(path, "../", 3) == 0)
        path += 3;
    return path;
}

}  // namespace

const char* trim_source_path(const char* path)
{
    const char* start = skip_parent_steps(path);
    const char* own = skip_parent_steps(__FILE__);
    const char* p = start;
    while (*p != '\0' && *p == *own) {
        ++p;
        ++own;
    }
    while (p > start && p[-1] != '/')
        --p;
    return p;
}

int print_stack_frame(void* data, std::uintptr_t pc, const char* file, int line, const char* function)
{
    int* counter = static_cast<int*>(data);
    if (!file && !function)
        return 0;
    if (*counter == 0 && file && is_reporting_source(file))
        return 0;
    if (*counter >= kMaxFrames)
        return 1;
    ++*counter;

    char* readable = function ? demangle_symbol(function, kDemangleOptions) : nullptr;
    const char* name = readable ? readable : function;
    if (name && is_stop_name(name)) {
        std::free(readable);
        return 1;
    }
    std::fprintf(stderr, "0x%lx %s\n\t%s:%d\n", static_cast<unsigned long>(pc), name ? name : "???",
                 file ? file : "???", line);
    std::free(readable);
    return 0;
}

void print_stack_trace_error(void*, const char* message, int error_number)
{
    if (error_number < 0)
        return;
    std::fprintf(stderr, "%s%s%s\n", message, error_number ? ": " : "", error_number ? errno_text(error_number) : "");
}

namespace {

// Made once and kept: the state holds the program's debug data, which every
// later report of the process reuses instead of mapping it again.
stack_trace_state* backtrace_state()
{
    static stack_trace_state* state = nullptr;
    if (!state)
        state = stack_trace_create_state(nullptr, 0, print_stack_trace_error, nullptr);
    return state;
}

}  // namespace

// A real frame of its own: the walk skips it and internal_check_failed.
[[gnu::noinline]] int print_internal_error_backtrace()
{
    stack_trace_state* state = backtrace_state();
    int counter = 0;
    if (state)
        stack_trace_walk(state, 2, print_stack_frame, print_stack_trace_error, &counter);
    return counter;
}

void internal_check_failed(const char* path, int line, const char* function)
{
    if (global_diagnostic_engine && global_diagnostic_engine->printer)
        internal_error("in %s, at %s:%d", function, trim_source_path(path), line);
    fnotice(stderr, "internal compiler error: ");
    fnotice(stderr, "in %s, at %s:%d", function, trim_source_path(path), line);
    fnotice(stderr, "\n");
    print_internal_error_backtrace();
    std::abort();
}
