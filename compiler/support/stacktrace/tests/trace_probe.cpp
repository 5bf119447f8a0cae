// A program that reports its own stack and chosen pcs through the reader,
// built by the tests with many compilers and options. Output lines:
//   frame <module offset> <function> <file> <line>
//   symbol <module offset> <name>
//   error <number> <message>
// where the offset is relative to the executable's load address.
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/stack_trace.h"

namespace {

uintptr_t executable_base;

int find_executable(dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') {
        executable_base = info->dlpi_addr;
        return 1;
    }
    return 0;
}

const char* or_unknown(const char* text) { return text != nullptr ? text : "?"; }

extern "C" int print_frame(void*, uintptr_t pc, const char* file, int line, const char* function)
{
    printf("frame 0x%lx %s %s %d\n", static_cast<unsigned long>(pc - executable_base), or_unknown(function),
           or_unknown(file), line);
    return 0;
}

extern "C" void print_symbol(void*, uintptr_t pc, const char* name, uintptr_t, uintptr_t)
{
    printf("symbol 0x%lx %s\n", static_cast<unsigned long>(pc - executable_base), or_unknown(name));
}

extern "C" void print_error(void*, const char* message, int number) { printf("error %d %s\n", number, message); }

stack_trace_state* state;
int skip;

}  // namespace

extern "C" {

__attribute__((noinline)) int probe_leaf(int x)
{
    stack_trace_walk(state, skip, print_frame, print_error, nullptr);
    return x + 1;
}

static inline __attribute__((always_inline)) int probe_inner(int x) { return probe_leaf(x) * 2; }

static inline __attribute__((always_inline)) int probe_middle(int x) { return probe_inner(x + 5) + 3; }

__attribute__((noinline)) int probe_outer(int x) { return probe_middle(x) - 1; }

}  // extern "C"

int main(int argc, char** argv)
{
    dl_iterate_phdr(find_executable, nullptr);
    const char* file = getenv("PROBE_EXECUTABLE");
    state = stack_trace_create_state(file, 0, print_error, nullptr);
    if (state == nullptr)
        return 2;
    if (argc >= 2 && strcmp(argv[1], "walk") == 0) {
        skip = argc >= 3 ? atoi(argv[2]) : 0;
        return probe_outer(argc) > 0 ? 0 : 1;
    }
    // Otherwise every argument is an offset to resolve, twice over.
    for (int i = 1; i < argc; ++i) {
        uintptr_t pc = executable_base + strtoul(argv[i], nullptr, 0);
        stack_trace_pc_info(state, pc, print_frame, print_error, nullptr);
        stack_trace_symbol_info(state, pc, print_symbol, print_error, nullptr);
    }
    return 0;
}
