/*
 * Finds the current directory once and keeps the answer, or the error, for later calls; a later
 * chdir is not noticed. The result may point into the environment, so callers must not free it.
 */
#include "support/filenames.h"

#include "support/alloc_or_exit.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* cached_directory = nullptr;
int cached_error = 0;

bool pwd_names_current_directory(const char* pwd)
{
    if (pwd == nullptr || pwd[0] != '/')
        return false;
    struct stat named {
    }, current{};
    // Equal device and inode numbers prove that PWD is not stale, even if it leads through
    // symbolic links.
    return stat(pwd, &named) == 0 && stat(".", &current) == 0 && named.st_dev == current.st_dev &&
           named.st_ino == current.st_ino;
}

}  // namespace

const char* get_working_directory()
{
    if (cached_directory != nullptr)
        return cached_directory;
    errno = cached_error;
    if (cached_error != 0)
        return nullptr;
    const char* pwd = std::getenv("PWD");
    if (pwd_names_current_directory(pwd))
        return cached_directory = pwd;
    // ERANGE means the buffer was too small, so the size doubles from 4097 to 8194 and onwards;
    // other errors are final.
    for (std::size_t size = 4097;; size *= 2) {
        char* buffer = static_cast<char*>(malloc_or_exit(size));
        if (getcwd(buffer, size) != nullptr)
            return cached_directory = buffer;
        int error = errno;
        std::free(buffer);
        if (error != ERANGE) {
            cached_error = error;
            errno = error;
            return nullptr;
        }
    }
}
