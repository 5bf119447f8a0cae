/*
 * Checks timestamp validation, setting and comparison, then the creation of temporary names. In
 * the timestamp pairs the first element is the access time and the second the modification time.
 * The name tests pass callbacks that fail on purpose, to show which errors lead to another try,
 * before using the built-in kinds on a real directory.
 */
#include "fileutils/file_times.h"
#include "fileutils/temp_name.h"
#include "scratch_dir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Timestamps, Check)
{
    // One above the largest valid nanosecond count, 999999999.
    struct timespec bad[2] = {{1, 1000000000}, {1, 0}};
    errno = 0;
    EXPECT_EQ(timespec_check(bad), -1);
    EXPECT_EQ(errno, EINVAL);
    struct timespec negative[2] = {{1, 0}, {1, -1}};
    EXPECT_EQ(timespec_check(negative), -1);
    struct timespec plain[2] = {{1, 5}, {2, 6}};
    EXPECT_EQ(timespec_check(plain), 0);
    // The special values lie outside the normal nanosecond range and must still pass. A pair that
    // is all "now" or all "omit" returns 1, a mixed pair 2 and plain times 0. The check also edits
    // its argument: the seconds beside UTIME_NOW become 0.
    struct timespec now[2] = {{7, UTIME_NOW}, {8, UTIME_NOW}};
    EXPECT_EQ(timespec_check(now), 1);
    EXPECT_EQ(now[0].tv_sec, 0);
    struct timespec one_omitted[2] = {{7, UTIME_OMIT}, {8, 5}};
    EXPECT_EQ(timespec_check(one_omitted), 2);
    struct timespec both_omitted[2] = {{7, UTIME_OMIT}, {8, UTIME_OMIT}};
    EXPECT_EQ(timespec_check(both_omitted), 1);
}

TEST(Timestamps, SetAndKeep)
{
    scratch_dir dir;
    close(open("f", O_CREAT | O_WRONLY, 0644));
    struct timespec times[2] = {{1000, 500}, {2000, 600}};
    ASSERT_EQ(set_times_name("f", times), 0);
    struct stat status;
    ASSERT_EQ(stat("f", &status), 0);
    EXPECT_EQ(status.st_atim.tv_sec, 1000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 600);
    // Only the modification time changes, so the access time must remain 1000 from the call
    // before.
    struct timespec only_mtime[2] = {{0, UTIME_OMIT}, {3000, 0}};
    int fd = open("f", O_RDONLY);
    ASSERT_EQ(set_fd_times(fd, only_mtime), 0);
    close(fd);
    ASSERT_EQ(stat("f", &status), 0);
    EXPECT_EQ(status.st_atim.tv_sec, 1000);
    EXPECT_EQ(status.st_mtim.tv_sec, 3000);
    EXPECT_EQ(only_mtime[0].tv_nsec, UTIME_OMIT) << "the caller's pair is not modified";
    ASSERT_EQ(symlink("f", "l"), 0);
    // Had the link been followed, the target's modification time would have gone from 3000 back to
    // 2000.
    ASSERT_EQ(set_times_link("l", times), 0);
    ASSERT_EQ(stat("f", &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 3000) << "the link's target is untouched";
    // With no descriptor and no name there is nothing to act on.
    EXPECT_EQ(set_times_fd_at(-1, AT_FDCWD, nullptr, times, 0), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(Timestamps, CompareMtime)
{
    scratch_dir dir;
    close(open("d", O_CREAT | O_WRONLY, 0644));
    struct timespec times[2] = {{100, 0}, {100, 0}};
    ASSERT_EQ(set_times_name("d", times), 0);
    struct stat dst, src;
    ASSERT_EQ(stat("d", &dst), 0);
    src = dst;
    src.st_mtim.tv_nsec = 500000000;
    // The sign describes the destination: 100.0 is older than 100.5, so the result is -1.
    EXPECT_EQ(compare_mtime("d", &dst, &src, 0), -1);
    // The half second is still set, so the source is 90.5 here and 110.5 below.
    src.st_mtim.tv_sec = 90;
    EXPECT_EQ(compare_mtime("d", &dst, &src, MTIME_CMP_TRUNCATE_SOURCE), 1);
    src.st_mtim.tv_sec = 110;
    EXPECT_EQ(compare_mtime("d", &dst, &src, MTIME_CMP_TRUNCATE_SOURCE), -1);
    src = dst;
    EXPECT_EQ(compare_mtime("d", &dst, &src, MTIME_CMP_TRUNCATE_SOURCE), 0);
    src.st_mtim.tv_nsec = 1;
    // This file system keeps nanoseconds: one nanosecond is a difference.
    EXPECT_EQ(compare_mtime("d", &dst, &src, MTIME_CMP_TRUNCATE_SOURCE), -1);
}

namespace {

// EEXIST tells the name generator to try another name. The third call succeeds, so the counter
// shows how many names were tried.
int exists_twice(char*, void* argument)
{
    int* calls = static_cast<int*>(argument);
    if (++*calls < 3) {
        errno = EEXIST;
        return -1;
    }
    return 0;
}

// Any error other than EEXIST must end the search and reach the caller unchanged.
int refuses(char*, void*)
{
    errno = EACCES;
    return -1;
}

}  // namespace

TEST(TempNames, Templates)
{
    char name[] = "fooXXXXXX";
    int calls = 0;
    EXPECT_EQ(temp_name_try(name, 0, &calls, exists_twice), 0);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(strncmp(name, "foo", 3), 0);
    for (int i = 3; i < 9; i++)
        EXPECT_TRUE(strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", name[i]));
    // Five X characters are one too few; the template is refused and left as it was.
    char short_template[] = "fooXXXXX";
    EXPECT_EQ(temp_name_try(short_template, 0, &calls, exists_twice), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(short_template, "fooXXXXX");
    char suffixed[] = "fooXXXXXX.tmp";
    // Starting at 2 makes the first call succeed.
    calls = 2;
    // The 4 is the length of ".tmp": the six X characters sit just before it, at offsets 3 to 8,
    // and the suffix starts at 9.
    EXPECT_EQ(temp_name_try(suffixed, 4, &calls, exists_twice), 0);
    EXPECT_STREQ(suffixed + 9, ".tmp");
    char refused[] = "XXXXXX";
    EXPECT_EQ(temp_name_try(refused, 0, nullptr, refuses), -1);
    EXPECT_EQ(errno, EACCES);
}

TEST(TempNames, StandardProbes)
{
    scratch_dir dir;
    char file[] = "fXXXXXX";
    // The array now holds the chosen name, which the access check uses. A file gives an open
    // descriptor, whereas the other kinds return 0.
    int fd = temp_name_create(file, 0, O_CLOEXEC, TEMP_KIND_FILE);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(access(file, F_OK), 0);
    char directory[] = "dXXXXXX";
    ASSERT_EQ(temp_name_create(directory, 0, 0, TEMP_KIND_DIR), 0);
    struct stat status;
    ASSERT_EQ(stat(directory, &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    char free_name[] = "nXXXXXX";
    // This kind only finds an unused name, so nothing exists under it afterwards.
    EXPECT_EQ(temp_name_create(free_name, 0, 0, TEMP_KIND_NOCREATE), 0);
    EXPECT_EQ(access(free_name, F_OK), -1);
}
