// The stack trace of internal errors: one reader state serves every report
// of a process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "internal_error_backtrace.h"

namespace {

// The process's mapped memory in bytes.
long mapped_bytes()
{
    // The first number in statm is the total program size in pages, so it is multiplied by the
    // page size. A failed open or read leaves 0.
    std::FILE* stream = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    if (stream != nullptr) {
        if (std::fscanf(stream, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(stream);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(InternalErrorBacktrace, LaterReportsMapNoMoreMemory)
{
    if (mapped_bytes() == 0)
        GTEST_SKIP() << "/proc/self/statm cannot be read";
    // The reports go to standard error, so it is sent to /dev/null meanwhile and kept in a
    // duplicate for restoring.
    int saved_stderr = dup(2);
    int null = open("/dev/null", O_WRONLY);
    ASSERT_GE(saved_stderr, 0);
    ASSERT_GE(null, 0);
    dup2(null, 2);
    // The first report may map memory for the reader state, so the baseline is taken only after
    // it.
    int frames = print_internal_error_backtrace();
    long after_first = mapped_bytes();
    for (int i = 0; i < 20; ++i)
        print_internal_error_backtrace();
    long after_more = mapped_bytes();
    // Standard error comes back before the expectations, so that their failures can be seen.
    dup2(saved_stderr, 2);
    close(saved_stderr);
    close(null);

    EXPECT_GT(frames, 0);
    // The limit is 4 MiB for twenty reports, about 200 KiB each; reading the debug information
    // afresh every time would add up past it.
    EXPECT_LT(after_more - after_first, 4L << 20)
        << "twenty more reports mapped " << (after_more - after_first) << " bytes";
}

}  // namespace
