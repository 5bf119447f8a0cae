// Removing a directory tree without following symbolic links.
//
// The walk is iterative and holds one directory open at a time, so the depth
// of a tree is limited neither by the stack nor by the number of descriptors.
// It goes back up through "..", checking that it reaches the very directory
// it came from, and it refuses to enter another file system or a mount
// point.
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "acctmisc/acctmisc.h"

namespace {

constexpr int kDirectoryOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

struct Identity {
    dev_t device;
    ino_t inode;
};

bool same(const struct stat& status, const Identity& identity)
{
    return status.st_dev == identity.device && status.st_ino == identity.inode;
}

// One directory on the way down from the root: its name in its parent and
// its identity.
struct Level {
    std::string name;
    Identity identity;
};

// True when `fd` is the root of a mount, also of a bind mount within the
// same file system, which a device comparison cannot tell. Kernels that
// cannot say leave the device comparison alone to decide.
bool is_mount_root(int fd)
{
    struct statx status;
    if (statx(fd, "", AT_EMPTY_PATH, 0, &status) != 0)
        return false;
    return (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
           (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

int fail_with(int error)
{
    errno = error;
    return -1;
}

class TreeWalk {
public:
    explicit TreeWalk(int directory_fd) : fd_(directory_fd) {}
    ~TreeWalk()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

    // Empties the directory open on fd_. 0 or -1 with errno set.
    int empty(const Identity& root)
    {
        path_.push_back({"", root});
        for (;;) {
            int found = descend_or_clear();
            if (found < 0)
                return -1;
            if (found == 1)
                continue;  // entered a subdirectory
            if (path_.size() == 1)
                return 0;  // the root is empty
            if (ascend_and_remove() < 0)
                return -1;
        }
    }

private:
    // Unlinks the non-directories of the current directory until it meets a
    // subdirectory, which it enters (1). 0 when the directory is empty.
    int descend_or_clear()
    {
        const int stream_fd = dup(fd_);
        if (stream_fd < 0)
            return -1;
        DIR* stream = fdopendir(stream_fd);
        if (!stream) {
            close(stream_fd);
            return -1;
        }
        rewinddir(stream);
        int result = 0;
        errno = 0;
        while (const dirent* entry = readdir(stream)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat status;
            if (fstatat(fd_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
                result = -1;
                break;
            }
            if (S_ISDIR(status.st_mode)) {
                result = enter(name, status);
                break;
            }
            if (unlinkat(fd_, name.c_str(), 0) != 0) {
                result = -1;
                break;
            }
            errno = 0;
        }
        if (result == 0 && errno != 0)
            result = -1;  // readdir failed
        const int saved = errno;
        closedir(stream);
        errno = saved;
        return result;
    }

    int enter(const std::string& name, const struct stat& status)
    {
        if (status.st_dev != path_.front().identity.device)
            return fail_with(EXDEV);
        const int child = openat(fd_, name.c_str(), kDirectoryOpenFlags);
        if (child < 0)
            return -1;
        struct stat opened;
        if (fstat(child, &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
            close(child);
            return fail_with(EAGAIN);  // replaced while we looked
        }
        if (is_mount_root(child)) {
            close(child);
            return fail_with(EXDEV);
        }
        close(fd_);
        fd_ = child;
        path_.push_back({name, {status.st_dev, status.st_ino}});
        return 1;
    }

    int ascend_and_remove()
    {
        const int parent = openat(fd_, "..", kDirectoryOpenFlags);
        if (parent < 0)
            return -1;
        struct stat status;
        const Identity& expected = path_[path_.size() - 2].identity;
        if (fstat(parent, &status) != 0 || !same(status, expected)) {
            close(parent);
            return fail_with(EAGAIN);  // the tree was moved while we walked it
        }
        close(fd_);
        fd_ = parent;
        const std::string name = path_.back().name;
        path_.pop_back();
        return unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
    }

    int fd_;
    std::vector<Level> path_;
};

int remove_tree_at(int at_fd, const char* path, bool remove_root)
{
    const int fd = openat(at_fd, path, kDirectoryOpenFlags);
    if (fd < 0)
        return -1;
    struct stat status;
    if (fstat(fd, &status) != 0) {
        const int saved = errno;
        close(fd);
        return fail_with(saved);
    }
    TreeWalk walk(fd);
    if (walk.empty({status.st_dev, status.st_ino}) != 0)
        return -1;
    if (remove_root && unlinkat(at_fd, path, AT_REMOVEDIR) != 0)
        return -1;
    return 0;
}

}  // namespace

int remove_tree(const char* root, bool remove_root) { return remove_tree_at(AT_FDCWD, root, remove_root); }
