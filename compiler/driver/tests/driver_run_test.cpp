// A driver created with environment restoring can run twice in one process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/named_spec.h"
#include "driver/run_state.h"
#include "driver/search_path.h"
#include "driver/switch_table.h"
#include "spec/temp_file_lists.h"

namespace {

// Runs driver objects inside the test process and checks what reset_state undoes: the environment
// change, run_state, the named-spec list, the switch tables and the temporary-file lists.
// command_line supplies a writable argument array, and run_and_capture hands it to main and
// returns the status along with the captured standard output. Much of the checked state is global,
// so each test calls reset_state, and those that set TOV_EXEC_PREFIX unset it at their end.
struct command_line {
    explicit command_line(std::vector<const char*> words)
    {
        for (const char* word : words)
            storage.push_back(strdup(word));
        // The closing null takes a slot but is not counted, as for a real argv: two words give
        // three slots and count() returns 2.
        storage.push_back(nullptr);
    }
    ~command_line()
    {
        for (char* word : storage)
            std::free(word);
    }
    int count() const { return static_cast<int>(storage.size()) - 1; }
    char** vector() { return storage.data(); }
    std::vector<char*> storage;
};

int run_and_capture(driver& d, std::vector<const char*> words, std::string* out)
{
    command_line line(std::move(words));
    ::testing::internal::CaptureStdout();
    int status = d.main(line.count(), line.vector());
    *out = ::testing::internal::GetCapturedStdout();
    return status;
}

TEST(DriverRun, RunsAgainAfterReset)
{
    setenv("TOV_EXEC_PREFIX", "/opt/t/lib/tov/", 1);
    // Must start unset: only then does finding it after the run show that the driver set it, and
    // missing it after the reset that the old state is back.
    unsetenv("COLLECT_TOV");
    driver d(true, false);
    std::string out;
    EXPECT_EQ(run_and_capture(d, {"tov", "-print-multi-os-directory"}, &out), 0);
    EXPECT_EQ(out, "../lib\n");
    EXPECT_NE(std::getenv("COLLECT_TOV"), nullptr);
    d.reset_state();
    EXPECT_EQ(std::getenv("COLLECT_TOV"), nullptr);
    EXPECT_EQ(run_state.highest_exit_status, 1);
    EXPECT_EQ(named_spec_list(), nullptr);
    EXPECT_STREQ(standard_prefix(), "/usr");

    EXPECT_EQ(run_and_capture(d, {"tov", "-print-search-dirs"}, &out), 0);
    EXPECT_EQ(out.rfind("install: /opt/t/lib/tov/aarch64-marlow-linux-musl/13.3.0/\nprograms: =/opt/t/libexec/", 0), 0u)
        << out;
    d.reset_state();
    unsetenv("TOV_EXEC_PREFIX");
}

TEST(DriverRun, ResetEmptiesTheSecondRunSwitchTable)
{
    setenv("TOV_EXEC_PREFIX", "/opt/t/lib/tov/", 1);
    driver d(true, false);
    std::string out;
    run_and_capture(d, {"tov", "-fcompare-debug", "-print-multi-directory"}, &out);
    ASSERT_NE(compare_debug_switches, nullptr);
    // Kept because the reset nulls the global pointer. The table object itself has to outlive
    // reset_state, since its count and entries are read afterwards.
    switch_table* second_run = compare_debug_switches;
    EXPECT_GT(second_run->count, 0u);
    d.reset_state();
    EXPECT_EQ(compare_debug_switches, nullptr);
    EXPECT_EQ(second_run->count, 0u);
    EXPECT_EQ(second_run->entries, nullptr);
    unsetenv("TOV_EXEC_PREFIX");
}

TEST(DriverRun, ResetForgetsTemporaryFilesWithoutRemovingThem)
{
    char name[] = "/tmp/driver_reset_XXXXXX";
    int descriptor = mkstemp(name);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    register_temp_file(name, true, true);
    driver d(true, false);
    d.reset_state();
    EXPECT_EQ(access(name, F_OK), 0) << "the reset removed a file";
    // A file still registered would be deleted by one of these two calls, so the access check
    // after them shows that the lists are empty.
    remove_temp_files();
    remove_failure_files();
    EXPECT_EQ(access(name, F_OK), 0) << "the lists still held the file after the reset";
    std::remove(name);
}

}  // namespace
