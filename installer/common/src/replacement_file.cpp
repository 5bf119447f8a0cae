/*
 * Collects new contents in a hidden temporary file beside the target and renames it over the
 * target in commit. The old target stays whole until that rename; without a successful commit the
 * destructor removes the temporary file.
 */
#include "galdren_common/replacement_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace galdren {
namespace {

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string base_name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target))
{
    std::string pattern = directory_of(target_) + "/." + base_name_of(target_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkostemp fills in the X characters in place, so it needs a writable, NUL-terminated buffer.
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0)
        return;
    temporary_ = name.data();
    stream_ = fdopen(fd, "w");
    if (!stream_) {
        const int saved = errno;
        close(fd);
        unlink(temporary_.c_str());
        temporary_.clear();
        errno = saved;
    }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard()
{
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacementFile::commit()
{
    if (!stream_) {
        errno = EBADF;
        return false;
    }
    FILE* stream = stream_;
    // discard must not close the stream a second time.
    stream_ = nullptr;
    // fsync comes after the flush, or buffered data would miss the disk.
    const bool written = std::fflush(stream) == 0 && !std::ferror(stream) && fsync(fileno(stream)) == 0;
    // Kept because fclose may overwrite errno.
    const int saved = errno;
    if (std::fclose(stream) != 0 || !written) {
        if (!written)
            errno = saved;
        return false;
    }
    // temporary_ stays set on failure, so discard still removes the file.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        return false;
    committed_ = true;
    return true;
}

}  // namespace galdren
