// Opening and closing the two channels, and commands with their replies.
#include "control_socket.h"

#include <wpactrl/wpactrl.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using wpactrl_internal::open_control_socket;
using wpactrl_internal::request;

namespace {

void close_channels(wpactrl* a)
{
    for (int& fd : a->fds) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

bool reply_is(stralloc const& reply, char const* expected)
{
    size_t length = std::strlen(expected);
    return reply.len == length && std::memcmp(reply.s, expected, length) == 0;
}

// Sends `command` on the command channel, waiting no longer than the connection's timeout.
int ask(wpactrl* a, int fd, char const* command, stralloc* reply, tain const* stamp)
{
    if (fd < 0) {
        errno = EBADF;
        return 0;
    }
    tain deadline;
    tain_add(&deadline, stamp, &a->timeout);
    return request(fd, command, reply, &deadline);
}

}  // namespace

extern "C" {

int wpactrl_start(wpactrl* a, char const* path, unsigned int timeout, tain const* stamp)
{
    wpactrl_end(a);
    tain_from_millisecs(&a->timeout, int(timeout));
    a->fds[0] = open_control_socket(path);
    if (a->fds[0] < 0)
        return 0;
    a->fds[1] = open_control_socket(path);
    if (a->fds[1] < 0) {
        int saved = errno;
        close_channels(a);
        errno = saved;
        return 0;
    }

    stralloc reply = STRALLOC_ZERO;
    int attached = ask(a, a->fds[1], "ATTACH", &reply, stamp);
    if (attached && !reply_is(reply, "OK\n")) {
        attached = 0;
        errno = EPROTO;
    }
    stralloc_free(&reply);
    if (!attached) {
        int saved = errno;
        close_channels(a);
        errno = saved;
        return 0;
    }
    return 1;
}

void wpactrl_end(wpactrl* a)
{
    close_channels(a);
    stralloc_free(&a->filters);
    stralloc_free(&a->data);
    a->datahead = 0;
}

int wpactrl_command(wpactrl* a, char const* command, tain const* stamp)
{
    stralloc reply = STRALLOC_ZERO;
    if (!ask(a, a->fds[0], command, &reply, stamp)) {
        stralloc_free(&reply);
        return WPACTRL_ERROR;
    }
    int result = WPACTRL_UNEXPECTED;
    if (reply_is(reply, "OK\n"))
        result = WPACTRL_OK;
    else if (reply_is(reply, "FAIL\n"))
        result = WPACTRL_FAIL;
    else if (reply_is(reply, "FAIL-BUSY\n"))
        result = WPACTRL_FAILBUSY;
    else if (reply_is(reply, "UNKNOWN COMMAND\n"))
        result = WPACTRL_UNKNOWN;
    stralloc_free(&reply);
    return result;
}

int wpactrl_querysa(wpactrl* a, char const* command, stralloc* reply, tain const* stamp)
{
    return ask(a, a->fds[0], command, reply, stamp);
}

}  // extern "C"
