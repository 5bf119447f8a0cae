// Syntax and usage errors of the test program: the message, then status 2.
#pragma once

// Reports through the diagnostics (program name, colon, message) and exits with 2.
[[noreturn]] void syntax_error_exit(const char* format, ...);
