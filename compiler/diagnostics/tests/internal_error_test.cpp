/*
 * Checks the helpers that print an internal error: shortening source paths, printing stack frames
 * and reporting trace errors. Paths are built from this source's own location, so the results do
 * not depend on where the tree lies. The frame printer is called as a trace reader would call it,
 * with a counter shared between calls and a nonzero return to stop the walk. What is printed is
 * captured from standard error and compared whole.
 */
#include "diagnostics/internal_error.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Cuts the path at the last "/tests/", which leaves the diagnostics directory even if an outer
// directory is also called tests.
std::string own_directory()
{
    std::string file = __FILE__;  // .../compiler/diagnostics/tests/internal_error_test.cpp
    return file.substr(0, file.rfind("/tests/"));
}

TEST(TrimSourcePath, PrintsPathsRelativeToTheSharedDirectory)
{
    // The diagnostics directory's own src/ prefix is dropped and its tests/ prefix kept. Under a
    // sibling directory the path starts at that sibling, as in driver/src/driver.cpp. A relative
    // path only loses its leading ../ parts.
    const std::string diagnostics = own_directory();
    const std::string compiler = diagnostics.substr(0, diagnostics.rfind('/'));
    EXPECT_STREQ(trim_source_path((diagnostics + "/src/line_map.cpp").c_str()), "line_map.cpp");
    EXPECT_STREQ(trim_source_path((diagnostics + "/tests/probe.cpp").c_str()), "tests/probe.cpp");
    EXPECT_STREQ(trim_source_path((compiler + "/driver/src/driver.cpp").c_str()), "driver/src/driver.cpp");
    EXPECT_STREQ(trim_source_path("x.c"), "x.c");
    EXPECT_STREQ(trim_source_path("../../elsewhere/x.c"), "elsewhere/x.c");
}

TEST(StackFrames, PrintAtMostTwentyAndStopAtMain)
{
    // The caller owns the counter, which goes up only for printed frames and so carries the limit
    // across calls.
    int counter = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(print_stack_frame(&counter, 0x10, nullptr, 0, nullptr), 0) << "unknown frames are skipped";
    EXPECT_EQ(print_stack_frame(&counter, 0x20, "/src/diagnostic_report.cpp", 5, "diagnostic_report"), 0);
    EXPECT_EQ(counter, 0) << "the diagnostics' own frames come before the first printed one";
    EXPECT_EQ(print_stack_frame(&counter, 0x30, "/src/a.cpp", 7, "work"), 0);
    EXPECT_EQ(print_stack_frame(&counter, 0x40, nullptr, 0, "helper"), 0);
    EXPECT_EQ(print_stack_frame(&counter, 0x48, "/src/n.cpp", 3, "_ZN2ns4stepERKSs"), 0);
    // Reaching main returns 1 to end the walk, and main itself is not printed.
    EXPECT_EQ(print_stack_frame(&counter, 0x50, "/src/b.cpp", 9, "main"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "0x30 work\n\t/src/a.cpp:7\n0x40 helper\n\t???:0\n"
              "0x48 ns::step(std::basic_string<char, std::char_traits<char>, std::allocator<char> > const&)\n"
              "\t/src/n.cpp:3\n");

    // With twenty frames already counted, the next one prints nothing and stops the walk.
    counter = 20;
    testing::internal::CaptureStderr();
    EXPECT_EQ(print_stack_frame(&counter, 0x60, "/src/c.cpp", 1, "deep"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(StackTraceErrors, MissingInformationPrintsNothing)
{
    // The last argument selects the form: -1 means there is no debug information and stays silent,
    // a positive value is an errno whose text is appended (2 gives "No such file or directory"),
    // and 0 prints the message alone.
    testing::internal::CaptureStderr();
    print_stack_trace_error(nullptr, "no debug info", -1);
    print_stack_trace_error(nullptr, "cannot open file", 2);
    print_stack_trace_error(nullptr, "bad DWARF", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "cannot open file: No such file or directory\nbad DWARF\n");
}

}  // namespace
