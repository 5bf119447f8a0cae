#include "ar_wrapper/personality.h"
#include "ar_wrapper/wrapper_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The search lists come from the program path; an empty PATH and a program
// path that relocates nowhere useful leave nothing to find.
class WrapperMain : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("PATH", "/nonexistent-bin", 1);
        setenv("TOV_EXEC_PREFIX", "/nonexistent-prefix/bin/", 1);
    }
    void TearDown() override { unsetenv("TOV_EXEC_PREFIX"); }
};

TEST_F(WrapperMain, EmptyArgumentVectorGoesOnUnderTheProgramsName)
{
    char* argv[] = {nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(archive_wrapper_main(nm_personality, 0, argv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tov-nm: Cannot find plugin 'libquarrow.so'\n");
}

TEST_F(WrapperMain, PrefixOptionWithoutDirectoryGivesTheUsageInEveryPersonality)
{
    for (const tool_personality* personality : {&ar_personality, &nm_personality, &ranlib_personality}) {
        char* argv[] = {const_cast<char*>("w"), const_cast<char*>("-B"), nullptr};
        testing::internal::CaptureStderr();
        EXPECT_EQ(archive_wrapper_main(*personality, 2, argv), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Usage: tov-ar [-B prefix] ar arguments ...\n");
    }
}
