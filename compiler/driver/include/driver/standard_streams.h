// The driver's standard descriptors and the end of its standard output.
#pragma once

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed, so
// that no file or pipe of the driver takes its place. Descriptor 0 is opened
// for writing only and 1 and 2 for reading only: using them fails as it would
// have on the closed descriptor.
void open_standard_descriptors();

// Flushes and closes standard output; a write or close that failed is a
// fatal error, so a run never ends with success after losing its output.
void finish_standard_output();

// Ends a print request of the option handler with status 0 once its output
// is written.
[[noreturn]] void exit_after_printing();
