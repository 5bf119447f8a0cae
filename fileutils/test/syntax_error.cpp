/*
 * Formats a printf-style message as a diagnostic, then ends the process with status 2, so callers
 * never continue past it.
 */
#include "fileutils/syntax_error.h"

#include "fileutils/diag.h"

#include <cstdarg>
#include <cstdlib>

namespace {

constexpr int syntax_error_status = 2;

}  // namespace

void syntax_error_exit(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    diag_error_va(0, 0, format, args);
    va_end(args);
    exit(syntax_error_status);
}
