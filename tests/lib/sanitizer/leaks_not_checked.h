// For a test that drives a system library down a path where the library
// itself leaks and nothing of the caller's can free what it kept: in a
// sanitized build, allocations made while a LeaksNotChecked object lives are
// left out of the leak report. Elsewhere it does nothing.
#pragma once

#include "sanitizer/address_sanitizer.h"

#ifdef TARVEL_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

class LeaksNotChecked {
public:
#ifdef TARVEL_ADDRESS_SANITIZER
    LeaksNotChecked() { __lsan_disable(); }
    ~LeaksNotChecked() { __lsan_enable(); }
#else
    LeaksNotChecked() {}  // user-provided, so an unused object draws no warning
#endif
    LeaksNotChecked(const LeaksNotChecked&) = delete;
    LeaksNotChecked& operator=(const LeaksNotChecked&) = delete;
};
