// The driver's standard descriptors and the end of its standard output.
#include "driver/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "diagnostics/diagnostic.h"

void open_standard_descriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is the closed one.
        if (open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY) != descriptor)
            std::abort();
    }
}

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
