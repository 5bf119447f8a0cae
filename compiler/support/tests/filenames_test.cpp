/*
 * Exercises the path helpers, the descriptor check, the cached working directory and the unlocked
 * stream wrappers against real files in a test directory. The basename, comparison and hash tests
 * work on plain strings; the others create links, directories and descriptors first. The
 * working-directory tests change the current directory and PWD, so they do that in child processes
 * and report back through the exit status. Exit status 2 there means the setup failed, other
 * nonzero values a wrong result.
 */
#include "support/filenames.h"
#include "support/unlocked_streams.h"

#include "test_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

TEST(PathBasename, TakesTheTextAfterTheLastSeparator)
{
    // One path with its expected result under each convention. The DOS variant also splits at a
    // backslash and after a drive colon, so "c:file" gives "file" there and stays whole under
    // POSIX rules.
    struct {
        const char* path;
        const char* posix;
        const char* dos;
    } const cases[] = {
        {"/usr/lib/x.o", "x.o", "x.o"},
        {"x.o", "x.o", "x.o"},
        {"dir/", "", ""},
        {"C:\\dir\\file", "C:\\dir\\file", "file"},
        {"c:file", "c:file", "file"},
        {"a\\b/c", "c", "c"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(path_basename(c.path), c.posix) << c.path;
        EXPECT_STREQ(path_basename_posix(c.path), c.posix) << c.path;
        EXPECT_STREQ(path_basename_dos(c.path), c.dos) << c.path;
    }
    const char* path = "/usr/lib/x.o";
    // "/usr/lib/" is 9 characters long. The result is no copy, so it lives only as long as the
    // path and must not be freed.
    EXPECT_EQ(path_basename(path), path + 9) << "points into the path";
}

TEST(FilenameCompare, ComparesBytesAndHashesFolded)
{
    EXPECT_EQ(filename_compare("a/b", "a/b"), 0);
    EXPECT_LT(filename_compare("a/b", "a/c"), 0);
    EXPECT_NE(filename_compare("A", "a"), 0);
    // The texts differ first at the fourth byte, beyond the limit of 3.
    EXPECT_EQ(filename_compare_n("abcx", "abcy", 3), 0);
    EXPECT_TRUE(filename_same_text("x", "x"));
    EXPECT_FALSE(filename_same_text("x", "X"));
    // The hash folds case and backslashes although the comparison does not. Names that compare
    // equal still hash equally; the folding only adds collisions.
    EXPECT_EQ(filename_hash_value("A\\b"), filename_hash_value("a/b"));
    EXPECT_EQ(filename_hash_value(""), 0u);
    // The subtraction is unsigned and wraps: with 32 bits, 97 - 113 gives 4294967280.
    EXPECT_EQ(filename_hash_value("a"), 97u - 113u);
    EXPECT_NE(filename_hash_value("ab"), filename_hash_value("ba"));
}

TEST(FdIsOpen, TellsOpenDescriptors)
{
    EXPECT_TRUE(fd_is_open(2));
    int descriptor = open("/dev/null", O_RDONLY);
    ASSERT_GE(descriptor, 0);
    EXPECT_TRUE(fd_is_open(descriptor));
    close(descriptor);
    // Nothing is opened between the close and this check, so the number cannot have been reused.
    EXPECT_FALSE(fd_is_open(descriptor));
    EXPECT_FALSE(fd_is_open(-1));
}

TEST(RealPath, ResolvesOrCopies)
{
    test_directory dir;
    std::string target = dir.write("target", "x");
    std::string link = dir.file("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    // The test directory may itself lie behind a symbolic link, so the expected path is built from
    // its resolved form.
    char resolved_dir[PATH_MAX];
    ASSERT_NE(realpath(dir.path().c_str(), resolved_dir), nullptr);

    char* resolved = real_path_dup(link.c_str());
    EXPECT_EQ(std::string(resolved), std::string(resolved_dir) + "/target");
    std::free(resolved);
    // A path that cannot be resolved comes back as a copy of the input, which the caller frees
    // just like a resolved one.
    char* unresolved = real_path_dup("/no/such/file");
    EXPECT_STREQ(unresolved, "/no/such/file");
    std::free(unresolved);

    EXPECT_TRUE(same_canonical_filename(link.c_str(), target.c_str()));
    EXPECT_TRUE(same_canonical_filename((dir.path() + "/./target").c_str(), target.c_str()));
    EXPECT_FALSE(same_canonical_filename(target.c_str(), "/no/such/file"));
}

// The working-directory cache is process-wide, so each case runs in a child.
using WorkingDirectory = ::testing::Test;

TEST_F(WorkingDirectory, KeepsAPwdThatNamesTheCurrentDirectory)
{
    test_directory dir;
    std::string real = dir.file("real");
    std::string link = dir.file("link");
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    // The text comparison with link shows that PWD was preferred over the resolved path. The
    // second call is compared by address, so it has to return the remembered string and not a new
    // one.
    EXPECT_EXIT(
        {
            if (chdir(real.c_str()) != 0 || setenv("PWD", link.c_str(), 1) != 0)
                std::exit(2);
            const char* first = get_working_directory();
            std::exit(first != nullptr && link == first && get_working_directory() == first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WorkingDirectory, UsesGetcwdWithoutAUsablePwd)
{
    test_directory dir;
    char resolved[PATH_MAX];
    // getcwd reports a path without symbolic links, so the expected text is resolved as well.
    ASSERT_NE(realpath(dir.path().c_str(), resolved), nullptr);
    std::string expected = resolved;
    // PWD is unset, then relative, then absolute but naming another directory. The cast gives the
    // list one element type, as nullptr alone would not match the string literals.
    for (const char* pwd : {static_cast<const char*>(nullptr), "relative/dir", "/"}) {
        // Each child begins with the parent's memory, and these tests call get_working_directory
        // only in children, so no value remembered for one case reaches the next.
        EXPECT_EXIT(
            {
                if (chdir(dir.path().c_str()) != 0)
                    std::exit(2);
                if (pwd == nullptr)
                    unsetenv("PWD");
                else
                    setenv("PWD", pwd, 1);
                const char* result = get_working_directory();
                std::exit(result != nullptr && expected == result ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << (pwd != nullptr ? pwd : "(unset)");
    }
}

TEST_F(WorkingDirectory, RemembersAFailure)
{
    test_directory dir;
    std::string gone = dir.file("gone");
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    // The child removes the directory it stands in, which makes getcwd fail with ENOENT; PWD is
    // unset so that it cannot supply an answer. Clearing errno before the second call shows that a
    // remembered failure sets errno again. Exit status 3 means the first call went wrong, 4 the
    // second.
    EXPECT_EXIT(
        {
            if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
                std::exit(2);
            unsetenv("PWD");
            if (get_working_directory() != nullptr || errno != ENOENT)
                std::exit(3);
            errno = 0;
            if (get_working_directory() != nullptr || errno != ENOENT)
                std::exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(UnlockedStreams, OpenWrapAndReopen)
{
    test_directory dir;
    std::string path = dir.file("out");
    std::FILE* stream = open_unlocked_stream(path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    std::fputs("one", stream);
    // Reopening closes the old stream, which writes out "one" first, and the returned pointer
    // takes its place. Mode "a" then puts "two" behind it.
    stream = reopen_unlocked_stream(path.c_str(), "a", stream);
    ASSERT_NE(stream, nullptr);
    std::fputs("two", stream);
    std::fclose(stream);
    EXPECT_EQ(read_file(path), "onetwo");

    // The wrapped stream takes over the descriptor, so the fclose below closes both. The buffer
    // has 8 zeroed bytes and 6 are read, which leaves it terminated.
    int descriptor = open(path.c_str(), O_RDONLY);
    std::FILE* wrapped = wrap_fd_unlocked_stream(descriptor, "r");
    ASSERT_NE(wrapped, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, 6, wrapped), 6u);
    EXPECT_STREQ(buffer, "onetwo");
    std::fclose(wrapped);

    errno = 0;
    EXPECT_EQ(open_unlocked_stream(dir.file("missing/x").c_str(), "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(wrap_fd_unlocked_stream(-1, "r"), nullptr);
    // These two calls give no result to compare; the test asks that they return, the first one
    // even for a null stream.
    stream_set_caller_locking(nullptr);
    unlock_standard_streams();
}
