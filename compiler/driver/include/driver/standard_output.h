// The end of the driver's own standard output.
#pragma once

// Flushes and closes standard output; a write or close that failed is a
// fatal error, so a run never ends with success after losing its output.
void finish_standard_output();

// Ends a print request of the option handler with status 0 once its output
// is written.
[[noreturn]] void exit_after_printing();
