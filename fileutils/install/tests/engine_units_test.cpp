/*
 * Unit tests that call the engine's building blocks directly: the inode map, forced links, option
 * checks, sparse copying and regular-file copying. Tests that touch files first create a scratch
 * object, which moves the process into a fresh directory, so their relative names stay inside it.
 * Messages are checked by capturing stdout or stderr around the call.
 */
#include "fileutils/diag.h"
#include "install/copy_options.h"
#include "install/inode_map.h"
#include "install/install_program.h"
#include "install/regular_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns a temporary directory and makes it the working directory for its lifetime. Since the
// working directory belongs to the whole process, a test should hold one of these at a time and
// declare it before using relative names.
class scratch {
public:
    scratch()
    {
        char name[] = "/tmp/install-engine-test.XXXXXX";
        path_ = mkdtemp(name);
        if (chdir(path_.c_str()) != 0)
            abort();
    }
    ~scratch()
    {
        // Leave the directory before removing it, so the process is not left in a deleted working
        // directory.
        if (chdir("/") != 0)
            abort();
        std::string command = "rm -rf '" + path_ + "'";
        if (system(command.c_str()) != 0)
            abort();
    }

private:
    std::string path_;
};

// Creates the file or replaces its contents. A failed ASSERT here returns from this helper only;
// the calling test goes on.
void write_file(const char* name, const char* text)
{
    int fd = open(name, O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_EQ(write(fd, text, strlen(text)), static_cast<ssize_t>(strlen(text)));
    close(fd);
}

// Reports whether an entry in the working directory starts with "Cu", taken as a leftover
// temporary link. Tests must not give their own files such names.
bool has_temporary_names()
{
    DIR* dir = opendir(".");
    bool found = false;
    while (struct dirent* entry = readdir(dir))
        found |= strncmp(entry->d_name, "Cu", 2) == 0;
    closedir(dir);
    return found;
}

}  // namespace

TEST(InodeMap, RememberLookupForget)
{
    inode_map_init();
    EXPECT_EQ(inode_map_remember("first", 10, 1), nullptr);
    // A repeated pair returns the name stored first and does not replace it with "second".
    EXPECT_STREQ(inode_map_remember("second", 10, 1), "first");
    EXPECT_STREQ(inode_map_lookup(10, 1), "first");
    // Both numbers form the key: 10 with 2 is a different entry from 10 with 1.
    EXPECT_EQ(inode_map_lookup(10, 2), nullptr);
    // Forgetting a pair that was never stored must leave the others intact.
    inode_map_forget(99, 1);
    inode_map_forget(10, 1);
    EXPECT_EQ(inode_map_lookup(10, 1), nullptr);
}

TEST(ForcedLinks, ReplaceAtomically)
{
    scratch dir;
    write_file("src", "s");
    write_file("dst", "d");
    // Without permission to replace, the existing name gives EEXIST; with it, -1 reports a
    // replacement.
    EXPECT_EQ(link_force(AT_FDCWD, "src", AT_FDCWD, "dst", 0, false, -1), EEXIST);
    EXPECT_EQ(link_force(AT_FDCWD, "src", AT_FDCWD, "dst", 0, true, -1), -1);
    struct stat a, b;
    stat("src", &a);
    stat("dst", &b);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_FALSE(has_temporary_names());
    // Already a link to the source: still "replaced", and no name left over.
    EXPECT_EQ(link_force(AT_FDCWD, "src", AT_FDCWD, "dst", 0, true, -1), -1);
    // rename() succeeds without doing anything when both names are already links to the same file,
    // so a temporary name would survive here unless it is unlinked separately.
    EXPECT_FALSE(has_temporary_names());
    EXPECT_EQ(symlink_force("src", AT_FDCWD, "dst", true, -1), -1);
    char target[16] = {};
    // readlink adds no terminating NUL. The zeroed array and the byte held back supply it.
    EXPECT_EQ(readlink("dst", target, sizeof target - 1), 3);
    EXPECT_STREQ(target, "src");
    EXPECT_EQ(symlink_force("src", AT_FDCWD, "new", false, -1), 0);
    EXPECT_FALSE(has_temporary_names());
}

TEST(ForcedLinks, HardLinkMessages)
{
    scratch dir;
    write_file("src", "s");
    write_file("dst", "d");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(make_hard_link("src", AT_FDCWD, "src", "dst", AT_FDCWD, "dst", true, true, false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "removed 'dst'\n");
    write_file("other", "o");
    testing::internal::CaptureStderr();
    // The first name is null, so 'src' in the message has to come from the third argument, the
    // only one that holds it.
    EXPECT_FALSE(make_hard_link(nullptr, AT_FDCWD, "src", "other", AT_FDCWD, "other", false, false, false));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot create hard link 'other' to 'src': File exists"),
              std::string::npos);
}

TEST(CopyOptions, InitAndChecks)
{
    copy_options co;
    copy_options_init(&co);
    EXPECT_EQ(co.rename_result, -1);
    EXPECT_EQ(co.chown_allowed, geteuid() == 0);
    co.sparse_mode = SPARSE_AUTO;
    // A bad combination aborts, so merely returning is the check here.
    valid_options(&co);
    errno = EPERM;
    co.chown_allowed = false;
    EXPECT_TRUE(owner_change_failure_ok(&co));
    errno = EACCES;
    EXPECT_FALSE(owner_change_failure_ok(&co));
    co.hard_link = co.symbolic_link = true;
    // EXPECT_DEATH runs the call in a child process and matches its stderr against a regular
    // expression, hence the escaped parentheses.
    EXPECT_DEATH(valid_options(&co), "!\\(co->hard_link && co->symbolic_link\\)");
    // Clear the first conflict so that the next death can come only from the reflink check.
    co.hard_link = co.symbolic_link = false;
    co.reflink_mode = REFLINK_ALWAYS;
    co.sparse_mode = SPARSE_NEVER;
    EXPECT_DEATH(valid_options(&co), "REFLINK_ALWAYS && co->sparse_mode != SPARSE_AUTO");
}

TEST(SparseData, ReadLoopFromPipe)
{
    scratch dir;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    char data[8192] = {};
    // Bytes 0 to 4095 are zero and can become a hole. The text at 6000 falls in the second 4096
    // bytes, so the output does not end in a hole.
    memcpy(data + 6000, "tail", 4);
    ASSERT_EQ(write(pipe_fds[1], data, sizeof data), static_cast<ssize_t>(sizeof data));
    // Closing the write end lets the read loop see end of file.
    close(pipe_fds[1]);
    int out = open("out", O_CREAT | O_WRONLY, 0644);
    char* buffer = nullptr;
    off_t total;
    bool ends_in_hole;
    // copy_debug is global, so reset the field before checking what this copy stores in it.
    copy_debug.sparse_detection = DEBUG_UNKNOWN;
    ASSERT_TRUE(copy_sparse_data(pipe_fds[0], out, &buffer, 131072, 4096, false, false, "in", "out", UINTMAX_MAX,
                                 &total, &ends_in_hole));
    EXPECT_EQ(total, 8192);
    EXPECT_FALSE(ends_in_hole);
    EXPECT_EQ(copy_debug.sparse_detection, DEBUG_YES);
    EXPECT_EQ(copy_debug.offload, DEBUG_AVOIDED);
    free(buffer);
    close(pipe_fds[0]);
    struct stat status;
    fstat(out, &status);
    EXPECT_EQ(status.st_size, 8192);
    close(out);
    ASSERT_TRUE(write_zero_run(open("zeros", O_CREAT | O_WRONLY, 0644), 300000));
    stat("zeros", &status);
    EXPECT_EQ(status.st_size, 300000);
}

TEST(RegularCopy, SourceReplacedAfterItsStatus)
{
    scratch dir;
    write_file("src", "first\n");
    struct stat taken;
    ASSERT_EQ(stat("src", &taken), 0);
    // Another file takes the name between the engine's status and the open.
    write_file("other", "second\n");
    // The first src still exists when other is created, so the two files cannot share an inode
    // number and the change is detectable.
    ASSERT_EQ(rename("other", "src"), 0);
    copy_options co;
    copy_options_init(&co);
    set_install_copy_options(&co);
    bool new_dst = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_regular_file("src", "dst", AT_FDCWD, "dst", &co, 0600, 0, &new_dst, &taken));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("skipping file 'src', as it was replaced while being copied\n"), std::string::npos) << err;
    EXPECT_EQ(access("dst", F_OK), -1) << "nothing is created for a replaced source";
}
