/*
 * Opens the device without blocking and reads from its start with positioned reads until the
 * buffer is full, the data ends or a read fails.
 */
#include "device_head.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Galdren::Plattor {

std::optional<std::string> read_device_head(const std::string& path, std::size_t length)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string head(length, '\0');
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::pread(fd, head.data() + filled, length - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        // A file shorter than `length` ends here and still gives a result, cut to what arrived, so
        // callers must check its size.
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    head.resize(filled);
    return head;
}

}  // namespace Galdren::Plattor
