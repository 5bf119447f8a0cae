// Fuzz targets of the driver: a diagnosed error ends a real run with exit();
// inside run_until_exit it returns to the target instead, so only memory
// faults and hangs count as findings.
#pragma once

#include <functional>

// Runs body; true when it ended by calling exit(). What the body's frames
// held is not cleaned up then: the target resets the state it uses, and the
// leak sanitizer ignores what the body allocates.
bool run_until_exit(const std::function<void()>& body);
