/*
 * Checks the choice of a temporary directory and the creation of files in it. The choice is cached
 * for the life of a process, so the cases set "TMPDIR", "TMP" and "TEMP" inside death-test
 * children and leave the parent untouched. A child reports through its exit code, and the failure
 * cases also match the message on standard error. Directories are prepared in the parent, whose
 * test_directory removes them together with what the children created.
 */
#include "support/temp_files.h"

#include "test_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The temporary directory is chosen once per process: each case runs in a child.
void set_or_unset(const char* variable, const char* value)
{
    if (value != nullptr)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}

// Runs in a child and ends it with 0 on a match. Each of the three variables is either set or
// removed, so values inherited from the environment cannot affect the choice.
[[noreturn]] void expect_directory(const char* tmpdir, const char* tmp, const char* temp, const std::string& expected)
{
    set_or_unset("TMPDIR", tmpdir);
    set_or_unset("TMP", tmp);
    set_or_unset("TEMP", temp);
    std::exit(expected == choose_temporary_directory() ? 0 : 1);
}

}  // namespace

using TemporaryFiles = ::testing::Test;

TEST_F(TemporaryFiles, ChoosesTheFirstUsableDirectory)
{
    test_directory dir;
    std::string first = dir.file("first");
    std::string second = dir.file("second");
    mkdir(first.c_str(), 0700);
    mkdir(second.c_str(), 0700);
    std::string regular = dir.write("regular", "");
    EXPECT_EXIT(expect_directory(first.c_str(), second.c_str(), nullptr, first + "/"), ::testing::ExitedWithCode(0),
                "");
    // A regular file is not usable as a directory, and an unset "TMP" is passed over, so "TEMP"
    // decides. The chosen name carries a trailing slash.
    EXPECT_EXIT(expect_directory(regular.c_str(), nullptr, second.c_str(), second + "/"), ::testing::ExitedWithCode(0),
                "");
    EXPECT_EXIT(expect_directory("/no/such", nullptr, nullptr, "/tmp/"), ::testing::ExitedWithCode(0), "");
}

TEST_F(TemporaryFiles, ChoiceIsKeptForTheProcess)
{
    test_directory dir;
    std::string first = dir.file("first");
    mkdir(first.c_str(), 0700);
    // The first comparison is between pointers: the second call must return the very same string,
    // even though "TMPDIR" has changed in between.
    EXPECT_EXIT(
        {
            setenv("TMPDIR", first.c_str(), 1);
            const char* chosen = choose_temporary_directory();
            setenv("TMPDIR", "/tmp", 1);
            std::exit(chosen == choose_temporary_directory() && first + "/" == chosen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TemporaryFiles, CreatesEmptyUniqueFiles)
{
    test_directory dir;
    // A name is the directory, a prefix ("cc" by default), six generated characters and the
    // suffix. With ".s" that adds 6 + 2 to the prefix; for "pre" without a suffix it is slash 1 +
    // 3 + 6. std::exit does not destroy dir in the child, so the files remain for the parent's
    // copy to remove.
    EXPECT_EXIT(
        {
            setenv("TMPDIR", dir.path().c_str(), 1);
            char* a = make_temporary_file(".s");
            char* b = make_temporary_file(".s");
            char* c = make_temporary_file_with_prefix("pre", nullptr);
            std::string prefix = dir.path() + "/cc";
            struct stat info {};
            bool ok = starts_with(a, prefix) && std::strlen(a) == prefix.size() + 6 + 2 &&
                      std::strcmp(a + std::strlen(a) - 2, ".s") == 0 && std::strcmp(a, b) != 0 && stat(a, &info) == 0 &&
                      S_ISREG(info.st_mode) && info.st_size == 0 && starts_with(c, dir.path() + "/pre") &&
                      std::strlen(c) == dir.path().size() + 1 + 3 + 6;
            std::free(a);
            std::free(b);
            std::free(c);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TemporaryFiles, FailureEndsThroughTheExitHandlers)
{
    test_directory dir;
    std::string directory = dir.file("vanishing");
    std::string marker = dir.file("handler-ran");
    mkdir(directory.c_str(), 0700);
    // The order matters. The first call fixes the choice while the directory exists; removing it
    // beforehand would just make the search pick another. The marker path is static so that the
    // handler can reach it without a capture, and it is constructed before atexit, so it is
    // destroyed after the handler has run. Exit code 0 would mean that the last creation
    // succeeded.
    EXPECT_EXIT(
        {
            static std::string marker_path;
            marker_path = marker;
            setenv("TMPDIR", directory.c_str(), 1);
            std::free(make_temporary_file(nullptr));
            std::atexit([] { test_directory::write_file(marker_path, "ran"); });
            std::system(("rm -rf '" + directory + "'").c_str());
            make_temporary_file(".o");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^Cannot create temporary file in " + directory + "/: No such file or directory\n$");
    EXPECT_TRUE(file_exists(marker)) << "exit handlers such as the removal of earlier files ran";
}

// Run as an unprivileged user (see the permission test): root passes every
// access check, so as root the case is skipped.
TEST_F(TemporaryFiles, UnwritableDirectoriesAreSkipped)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "needs an unprivileged user";
    test_directory dir;
    std::string locked = dir.file("locked");
    std::string open = dir.file("open");
    mkdir(locked.c_str(), 0500);
    mkdir(open.c_str(), 0700);
    EXPECT_EXIT(expect_directory(locked.c_str(), nullptr, open.c_str(), open + "/"), ::testing::ExitedWithCode(0), "");
    // Choosing before the chmod keeps the now unwritable directory selected, so the error comes
    // from creating the file.
    EXPECT_EXIT(
        {
            setenv("TMPDIR", open.c_str(), 1);
            choose_temporary_directory();
            chmod(open.c_str(), 0500);
            make_temporary_file(nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^Cannot create temporary file in " + open + "/: Permission denied\n$");
}
