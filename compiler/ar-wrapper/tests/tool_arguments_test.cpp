#include "ar_wrapper/personality.h"
#include "ar_wrapper/tool_arguments.h"
#include "ar_wrapper/tool_status.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

using strings = std::vector<std::string>;

TEST(ToolArguments, PluginGoesInFrontAndOnlyArDashesItsFirstArgument)
{
    struct row {
        const tool_personality* personality;
        strings user;  // without the program name
        strings expected_rest;
    };
    const row rows[] = {
        {&ar_personality, {"rcs", "lib.a", "x.o"}, {"-rcs", "lib.a", "x.o"}},
        {&ar_personality, {"-t", "lib.a"}, {"-t", "lib.a"}},
        {&ar_personality, {"--version"}, {"--version"}},
        {&ar_personality, {"t", "rcs"}, {"-t", "rcs"}},
        {&ar_personality, {""}, {"-"}},
        {&ar_personality, {}, {}},
        {&nm_personality, {"x.o"}, {"x.o"}},
        {&nm_personality, {}, {}},
        {&ranlib_personality, {"lib.a", "other.a"}, {"lib.a", "other.a"}},
    };
    for (const row& r : rows) {
        std::vector<char*> argv{const_cast<char*>("tov-x")};
        for (const std::string& argument : r.user)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        int argc = static_cast<int>(argv.size()) - 1;

        char** result = build_tool_arguments(*r.personality, "/t/bin/tool", "/p/libquarrow.so", argc, argv.data());

        strings got;
        int count = 0;
        while (result[count] != nullptr)
            got.emplace_back(result[count++]);
        strings expected{"/t/bin/tool", "--plugin", "/p/libquarrow.so"};
        expected.insert(expected.end(), r.expected_rest.begin(), r.expected_rest.end());
        EXPECT_EQ(got, expected) << r.personality->tool_name << " " << testing::PrintToString(r.user);
        free_tool_arguments(result, argc, argv.data());
    }
}

TEST(ToolStatus, ExitStatusIsPassedThroughAndSignalsAreReported)
{
    struct row {
        int wait_status;
        int exit_status;
        const char* message;
    };
    const row rows[] = {
        {0, 0, ""},
        {3 << 8, 3, ""},
        {255 << 8, 255, ""},
        {SIGKILL, 1, "/t/ar terminated with signal 9 [Killed]\n"},
        {SIGSEGV | 0x80, 1, "/t/ar terminated with signal 11 [Segmentation fault], core dumped\n"},
        {(SIGSTOP << 8) | 0x7f, 1, ""},  // stopped: neither exited nor signalled
    };
    for (const row& r : rows) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(exit_status_for_tool("/t/ar", r.wait_status), r.exit_status) << "status " << r.wait_status;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.message) << "status " << r.wait_status;
    }
}
