/*
 * Checks helpers for path strings, directory listings, links, renames, full reads and descriptors
 * against fixed results. Tests that create files first build a scratch_dir, which makes a fresh
 * temporary directory the working directory, so their relative names resolve there. In the listing
 * and rename tests the order of steps matters, because later checks rely on the files left by
 * earlier ones.
 */
#include "fileutils/dir_listing.h"
#include "fileutils/file_names.h"
#include "fileutils/full_io.h"
#include "fileutils/safe_fd.h"
#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(FileNames, LastComponent)
{
    // Trailing slashes stay in the returned component but are left out of its length, so "b//"
    // counts as 1. A bare "/" has an empty component and still a length of 1.
    EXPECT_STREQ(last_name_component("a/b/"), "b/");
    EXPECT_STREQ(last_name_component("/"), "");
    EXPECT_STREQ(last_name_component("//a"), "a");
    EXPECT_STREQ(last_name_component("a"), "a");
    EXPECT_EQ(last_component_length("b//"), 1u);
    EXPECT_EQ(last_component_length("/"), 1u);
    EXPECT_EQ(last_component_length(""), 0u);
}

TEST(FileNames, ParentDir)
{
    const char* cases[][2] = {{"file", "."}, {"/file", "/"}, {"a//b", "a"}, {"a/b/", "a"}, {"//", "/"}};
    for (auto& c : cases) {
        char* parent = parent_dir_copy(c[0]);
        EXPECT_STREQ(parent, c[1]) << c[0];
        free(parent);
    }
}

TEST(FileNames, PathJoin)
{
    // "/" joined with "/x" needs the dot, because a plain join would start with two slashes, which
    // POSIX lets a system treat specially. With an empty directory, the dot keeps "/x" from
    // becoming absolute.
    const char* cases[][3] = {{"dir", "x", "dir/x"},  {"dir/", "x", "dir/x"}, {"dir//", "x", "dir/x"},
                              {"dir", "/x", "dir/x"}, {"/", "x", "/x"},       {"/", "/x", "/./x"},
                              {"", "x", "x"},         {"", "/x", "./x"}};
    for (auto& c : cases) {
        char* file = nullptr;
        char* joined = path_join(c[0], c[1], &file);
        EXPECT_STREQ(joined, c[2]) << c[0] << " + " << c[1];
        EXPECT_STREQ(file, c[1]);
        free(joined);
    }
}

TEST(FileNames, SameFileName)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("a", 0755), 0);
    ASSERT_EQ(symlink("a", "b"), 0);
    // b is a link to a, so both names have the same parent directory and last component. No file x
    // has to exist.
    EXPECT_TRUE(same_file_name("a/x", "b/x"));
    EXPECT_FALSE(same_file_name("x", "y"));
    EXPECT_FALSE(same_file_name("a/x", "a/y"));
}

TEST(DirListing, OrdersAndEmpty)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("d", 0755), 0);
    char* block = read_dir_sorted("d", DIR_ORDER_NAME);
    ASSERT_NE(block, nullptr);
    // An empty directory gives a block holding only the terminator; null is kept for failure.
    EXPECT_EQ(block[0], '\0');
    free(block);
    close(open("d/a", O_CREAT | O_WRONLY, 0644));
    close(open("d/B", O_CREAT | O_WRONLY, 0644));
    block = read_dir_sorted("d", DIR_ORDER_NAME);
    ASSERT_NE(block, nullptr);
    // The block is "B", NUL, "a", NUL, NUL: names at offsets 0 and 2, and an empty name at 4 as
    // the end mark. Upper case sorts first, as in byte order.
    EXPECT_STREQ(block, "B");
    EXPECT_STREQ(block + 2, "a");
    EXPECT_EQ(block[4], '\0');
    free(block);
    block = read_dir_sorted("d", DIR_ORDER_INODE);
    ASSERT_NE(block, nullptr);
    size_t count = 0;
    for (const char* p = block; *p; p += strlen(p) + 1)
        count++;
    EXPECT_EQ(count, 2u);
    free(block);
    EXPECT_EQ(read_dir_sorted("missing", DIR_ORDER_NONE), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Links, ReadLinkGrows)
{
    scratch_dir dir;
    std::string target(200, 't');
    ASSERT_EQ(symlink(target.c_str(), "l"), 0);
    char* read = read_link_grow("l", 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read), target);
    free(read);
    // A size of 3 is far below the 200 characters of the target, and readlink cuts silently, so
    // the full length shows that the buffer was enlarged.
    read = read_link_grow("l", 3);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(strlen(read), 200u);
    free(read);
    EXPECT_EQ(read_link_grow("missing", 0), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(Links, RenameNoReplace)
{
    scratch_dir dir;
    close(open("a", O_CREAT | O_WRONLY, 0644));
    close(open("b", O_CREAT | O_WRONLY, 0644));
    EXPECT_EQ(rename_at_flags(AT_FDCWD, "a", AT_FDCWD, "b", RENAME_FLAG_NOREPLACE), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(rename_at_flags(AT_FDCWD, "a", AT_FDCWD, "c", RENAME_FLAG_NOREPLACE), 0);
    EXPECT_EQ(rename_at_flags(AT_FDCWD, "c", AT_FDCWD, "b", 0), 0);
    EXPECT_EQ(access("c", F_OK), -1);
}

TEST(FullIo, BlockSizes)
{
    EXPECT_EQ(io_block_lcm(4096, 65536, 131072), 65536u);
    // The least common multiple is 12288, above the limit of 8192, so the first size is used
    // alone.
    EXPECT_EQ(io_block_lcm(4096, 6144, 8192), 4096u);
    EXPECT_EQ(io_block_lcm(0, 0, 131072), 8192u);
    EXPECT_EQ(io_block_lcm(0, 0, 4096), 4096u);
}

TEST(FullIo, KernelReleases)
{
    for (const char* refused : {"4.19.0", "5.0", "5.2.1", "3.10"})
        EXPECT_FALSE(kernel_release_allows_copy_range(refused)) << refused;
    // The parts compare as numbers: as text, "10.1" would sort before "5.3".
    for (const char* accepted : {"5.3", "5.10.2", "6.6.0", "10.1"})
        EXPECT_TRUE(kernel_release_allows_copy_range(accepted)) << accepted;
}

TEST(FullIo, ReadAllStopsAtEnd)
{
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    ASSERT_EQ(write(pipe_fds[1], "abc", 3), 3);
    // Without this close the read would wait for more data instead of reaching the end.
    close(pipe_fds[1]);
    char buffer[10];
    // A stale error is planted so that the 0 below must come from read_all, which is how a short
    // count at the end differs from a failure.
    errno = EINVAL;
    EXPECT_EQ(read_all(pipe_fds[0], buffer, sizeof buffer), 3u);
    EXPECT_EQ(errno, 0);
    close(pipe_fds[0]);
}

TEST(SafeFd, NeverStandardDescriptors)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Frees descriptor 0, the one a plain open would now return.
        close(STDIN_FILENO);
        int fd = open_safe_fd("/dev/null", O_RDONLY, 0);
        // The child reports through its exit status, and _exit skips the exit handlers and stream
        // buffers inherited from the parent.
        _exit(fd > STDERR_FILENO ? 0 : 1);
    }
    int status;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SafeFd, ModeThroughPathDescriptor)
{
    scratch_dir dir;
    ASSERT_EQ(mkdir("d", 0700), 0);
    int fd = open("d", O_PATH | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    // Plain fchmod fails on an O_PATH descriptor, so the helper has to reach the directory another
    // way.
    EXPECT_EQ(fd_chmod(fd, 0751), 0);
    EXPECT_EQ(fd_chown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(-1)), 0);
    close(fd);
    struct stat status;
    ASSERT_EQ(stat("d", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0751u);
    ASSERT_EQ(symlink("d", "l"), 0);
    // This descriptor stands for the link itself; the change must fail and leave the target at
    // 0751.
    fd = open("l", O_PATH | O_NOFOLLOW);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fd_chmod(fd, 0700), -1);
    close(fd);
    ASSERT_EQ(stat("d", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0751u);
}
