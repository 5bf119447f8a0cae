// exit() for the driver's fuzz targets.
#include "fuzz_exit.h"

#include <csetjmp>
#include <cstdlib>

#if __has_feature(address_sanitizer)
#define TOV_FUZZ_LEAK_CHECKS 1
#endif
#ifdef TOV_FUZZ_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::jmp_buf* exit_target = nullptr;

// The jump out of exit() skips the frees of the frames it leaves, so what
// the body allocates is not checked for leaks.
void ignore_leaks(bool ignore)
{
#ifdef TOV_FUZZ_LEAK_CHECKS
    if (ignore)
        __lsan_disable();
    else
        __lsan_enable();
#else
    (void)ignore;
#endif
}

}  // namespace

extern "C" void exit(int status)
{
    if (exit_target != nullptr)
        std::longjmp(*exit_target, 1);
    std::_Exit(status);
}

bool run_until_exit(const std::function<void()>& body)
{
    std::jmp_buf target;
    volatile bool exited = false;
    exit_target = &target;
    ignore_leaks(true);
    if (setjmp(target) == 0)
        body();
    else
        exited = true;
    ignore_leaks(false);
    exit_target = nullptr;
    return exited;
}
