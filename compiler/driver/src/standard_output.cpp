// The end of the driver's own standard output.
#include "driver/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "diagnostics/diagnostic.h"

void finish_standard_output()
{
    // A write that failed earlier leaves the error flag; its errno is gone.
    bool failed = std::ferror(stdout) != 0;
    int error = 0;
    if (std::fflush(stdout) != 0) {
        failed = true;
        error = errno;
    }
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (!failed)
        return;
    if (error == 0)
        fatal_error(UNKNOWN_LOCATION, "cannot write to standard output");
    errno = error;
    fatal_error(UNKNOWN_LOCATION, "cannot write to standard output: %m");
}

void exit_after_printing()
{
    finish_standard_output();
    std::exit(0);
}
