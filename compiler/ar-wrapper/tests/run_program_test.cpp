#include "ar_wrapper/run_program.h"
#include "support/pex.h"
#include "test_directory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

TEST(RunSingleProgram, WaitStatusOfTheChildIsReturned)
{
    struct row {
        const char* script;
        int status;
    };
    const row rows[] = {
        {"exit 0", 0},
        {"exit 3", 3 << 8},
        {"kill -9 $$", SIGKILL},
    };
    for (const row& r : rows) {
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(r.script), nullptr};
        int status = -1;
        int error_number = -1;
        EXPECT_EQ(run_single_program(PEX_FINAL_STAGE | PEX_SEARCH_PATH, "sh", argv, "tov-sh", nullptr, nullptr, &status,
                                     &error_number),
                  nullptr)
            << r.script;
        EXPECT_EQ(status, r.status) << r.script;
    }
}

TEST(RunSingleProgram, OutputFileIsWrittenWhenNamed)
{
    test_directory top;
    std::string output = top.file("out");
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("echo hello"), nullptr};
    int status = -1;
    int error_number = 0;
    ASSERT_EQ(run_single_program(PEX_FINAL_STAGE | PEX_SEARCH_PATH, "sh", argv, "tov-sh", output.c_str(), nullptr,
                                 &status, &error_number),
              nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(output), "hello\n");
}

TEST(RunSingleProgram, FailedExecNamesTheOperation)
{
    test_directory top;
    std::string missing = top.file("no-such-tool");
    char* argv[] = {const_cast<char*>(missing.c_str()), nullptr};
    int status = -1;
    int error_number = 0;
    EXPECT_STREQ(run_single_program(PEX_FINAL_STAGE | PEX_SEARCH_PATH, missing.c_str(), argv, "tov-x", nullptr, nullptr,
                                    &status, &error_number),
                 "execvp");
    EXPECT_EQ(error_number, ENOENT);
}
