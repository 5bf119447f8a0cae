// Running one program as the only stage of a child-process pipeline.
#pragma once

// Runs executable with argv (stage flags of support/pex.h; null file names
// leave the streams inherited) and waits for it. Null with *status set to
// the wait status, or the name of the failing operation with *error_number
// set ("pex_get_status failed" with 0 when waiting failed).
const char* run_single_program(int flags, const char* executable, char* const* argv, const char* program_name,
                               const char* output_name, const char* error_name, int* status, int* error_number);
