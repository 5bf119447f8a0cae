// The stack trace printed with an internal compiler error.
#pragma once

// Prints the frames of the running process to standard error and returns how
// many were printed.
int print_internal_error_backtrace();
