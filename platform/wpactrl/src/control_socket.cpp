#include "control_socket.h"

#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wpactrl_internal {

namespace {

// Milliseconds left until `deadline`, 0 when it has passed.
int millisecs_left(tain const* deadline)
{
    tain now;
    if (!tain_now(&now) || !tain_less(&now, deadline))
        return 0;
    tain left;
    tain_sub(&left, deadline, &now);
    int ms = tain_to_millisecs(&left);
    return ms < 0 ? 0 : ms + 1;
}

bool is_event_line(char const* data, ssize_t length) { return length > 0 && data[0] == '<'; }

}  // namespace

int open_control_socket(char const* path)
{
    sockaddr_un daemon{};
    daemon.sun_family = AF_UNIX;
    size_t path_length = std::strlen(path);
    if (path_length >= sizeof daemon.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(daemon.sun_path, path, path_length + 1);

    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Binding the bare family gives the socket an abstract address of its own.
    sa_family_t own = AF_UNIX;
    if (bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) < 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&daemon), sizeof daemon) < 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int request(int fd, char const* command, stralloc* reply, tain const* deadline)
{
    size_t command_length = std::strlen(command);
    if (send(fd, command, command_length, 0) != ssize_t(command_length))
        return 0;

    std::vector<char> buffer(WPACTRL_REPLY_MAX + 1);
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        int ready = poll(&readable, 1, millisecs_left(deadline));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (ready == 0) {
            errno = ETIMEDOUT;
            return 0;
        }
        ssize_t got = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return 0;
        }
        if (is_event_line(buffer.data(), got))
            continue;
        if (got > WPACTRL_REPLY_MAX) {
            errno = EMSGSIZE;
            return 0;
        }
        return stralloc_catb(reply, buffer.data(), size_t(got));
    }
}

}  // namespace wpactrl_internal
