// The depth to which spec texts nest, measured in stack.
#include "driver/spec_nesting.h"

#include <sys/resource.h>

#include "diagnostics/diagnostic.h"

namespace {

struct nesting_state {
    int depth = 0;
    std::uintptr_t base = 0;    // stack position of the outermost level
    std::uintptr_t usable = 0;  // bytes the levels may take
};
nesting_state nesting;

// The stack limit less room for the report of the error.
std::uintptr_t usable_stack_bytes()
{
    constexpr std::uintptr_t margin = 1UL << 20;
    std::uintptr_t bytes = 64UL << 20;
    struct rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = static_cast<std::uintptr_t>(limit.rlim_cur);
    return bytes > 2 * margin ? bytes - margin : bytes / 2;
}

}  // namespace

spec_nesting_guard::spec_nesting_guard()
{
    char here;
    auto position = reinterpret_cast<std::uintptr_t>(&here);
    if (nesting.depth++ == 0) {
        nesting.base = position;
        nesting.usable = usable_stack_bytes();
        return;
    }
    std::uintptr_t used = nesting.base > position ? nesting.base - position : position - nesting.base;
    if (used > nesting.usable)
        fatal_error(UNKNOWN_LOCATION, "spec nesting too deep");
}

spec_nesting_guard::~spec_nesting_guard() { --nesting.depth; }

void reset_spec_nesting() { nesting = nesting_state{}; }
