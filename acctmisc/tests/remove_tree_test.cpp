#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "acctmisc/acctmisc.h"

namespace {

namespace fs = std::filesystem;

int open_descriptors()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Runs `body` in a child process and returns its exit status (or 128 +
// signal); for cases that change credentials, limits or mounts.
template <typename Body>
int in_child(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RemoveTree : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/remove-tree.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        root_ = base_ / "home";
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(base_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(base_, ignored);
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(RemoveTree, RemovesEveryKindOfEntry)
{
    fs::create_directories(root_ / "a/b/c");
    std::ofstream(root_ / "file") << "x";
    std::ofstream(root_ / "a/b/c/deep") << "y";
    ASSERT_EQ(mkfifo((root_ / "a/fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (root_ / "a/b/sock").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(sock);
    fs::create_symlink("file", root_ / "a/link");
    fs::create_symlink("/nonexistent", root_ / "dangling");

    const int before = open_descriptors();
    EXPECT_EQ(remove_tree(root_.c_str(), true), 0);
    EXPECT_FALSE(fs::exists(root_));
    EXPECT_EQ(open_descriptors(), before) << "a descriptor leaked";
}

TEST_F(RemoveTree, KeepsTheRootWhenAsked)
{
    fs::create_directories(root_ / "sub");
    EXPECT_EQ(remove_tree(root_.c_str(), false), 0);
    EXPECT_TRUE(fs::is_directory(root_));
    EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(RemoveTree, NeverFollowsLinksOutOfTheTree)
{
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside / "keep");
    std::ofstream(outside / "keep/precious") << "z";
    fs::create_directory_symlink(outside, root_ / "link-to-outside");
    EXPECT_EQ(remove_tree(root_.c_str(), true), 0);
    EXPECT_FALSE(fs::exists(root_));
    EXPECT_TRUE(fs::exists(outside / "keep/precious"));
}

TEST_F(RemoveTree, RootThatIsASymbolicLinkIsNotOpened)
{
    fs::create_directories(root_ / "inside");
    const fs::path link = base_ / "link";
    fs::create_directory_symlink(root_, link);
    EXPECT_EQ(remove_tree(link.c_str(), true), -1);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(root_ / "inside"));
}

TEST_F(RemoveTree, MissingRootFails)
{
    errno = 0;
    EXPECT_EQ(remove_tree((base_ / "missing").c_str(), true), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(RemoveTree, DeepTreeNeedsNeitherStackNorDescriptors)
{
    // Deeper than any path may be long, built one level at a time.
    int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int depth = 0; depth < 3000; ++depth) {
        ASSERT_EQ(mkdirat(fd, "d", 0700), 0);
        const int child = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(child, 0);
        close(fd);
        fd = child;
    }
    close(fd);
    const std::string root = root_.string();
    const int status = in_child([&root] {
        const rlimit few = {12, 12};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            return 10;
        const rlimit small_stack = {256 * 1024, 256 * 1024};
        setrlimit(RLIMIT_STACK, &small_stack);
        return remove_tree(root.c_str(), true) == 0 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(root_));
}

TEST_F(RemoveTree, UnreadableSubdirectoryFailsForAnUnprivilegedUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to switch to an unprivileged user";
    fs::create_directories(root_ / "locked/inner");
    std::ofstream(root_ / "locked/inner/file") << "q";
    for (const auto& entry : fs::recursive_directory_iterator(base_))
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(base_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod((root_ / "locked").c_str(), 0), 0);
    const std::string root = root_.string();
    const int status = in_child([&root] {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            return 10;
        errno = 0;
        return remove_tree(root.c_str(), true) == -1 && errno == EACCES ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(root_));
}

TEST_F(RemoveTree, DoesNotCrossIntoAnotherFileSystem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for a private mount namespace";
    fs::create_directories(root_ / "mnt");
    const std::string root = root_.string();
    const int status = in_child([&root] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 77;
        const std::string mount_point = root + "/mnt";
        if (mount("tmpfs", mount_point.c_str(), "tmpfs", 0, nullptr) != 0)
            return 77;
        const std::string precious = mount_point + "/precious";
        const int fd = open(precious.c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            return 11;
        close(fd);
        errno = 0;
        const bool refused = remove_tree(root.c_str(), true) == -1 && errno == EXDEV;
        const bool kept = access(precious.c_str(), F_OK) == 0;
        umount(mount_point.c_str());
        return refused && kept ? 0 : 1;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot create a private mount namespace here";
    EXPECT_EQ(status, 0);
}

TEST_F(RemoveTree, DoesNotEnterABindMountOfTheSameFileSystem)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root for a private mount namespace";
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "precious") << "p";
    fs::create_directories(root_ / "shared");
    const std::string root = root_.string();
    const std::string source = outside.string();
    const int status = in_child([&root, &source] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return 77;
        const std::string mount_point = root + "/shared";
        if (mount(source.c_str(), mount_point.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return 77;
        errno = 0;
        const bool refused = remove_tree(root.c_str(), true) == -1 && errno == EXDEV;
        umount(mount_point.c_str());
        return refused ? 0 : 1;
    });
    if (status == 77)
        GTEST_SKIP() << "cannot bind-mount in a private mount namespace here";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(outside / "precious")) << "the bind mount's source was emptied";
}

}  // namespace
