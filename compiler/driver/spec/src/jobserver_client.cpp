// Reading the job-token server that a parallel make advertises.
#include "spec/jobserver_client.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "diagnostics/diagnostic.h"
#include "support/filenames.h"

// Finds the job-token server named in MAKEFLAGS, then takes tokens from it and gives them back.
// The constructor settles the mode once: a named pipe known by its path, a pair of inherited
// descriptors, or no server, with the cause in error_message. Later calls tell the first two modes
// apart by whether fifo_path is empty. In named-pipe mode open_fifo must run before a token is
// read or written, because both then go through fifo_fd.
jobserver_client::jobserver_client()
{
    const std::string option = "--jobserver-auth=";
    const std::string fifo_prefix = "fifo:";
    std::string reason;
    const char* makeflags = std::getenv("MAKEFLAGS");
    if (makeflags == nullptr) {
        reason = "%<MAKEFLAGS%> environment variable is unset";
    } else {
        std::string flags = makeflags;
        // The last occurrence wins when the option appears more than once.
        std::size_t at = flags.rfind(option);
        if (at == std::string::npos) {
            reason = "%<" + option + "%> is not present in %<MAKEFLAGS%>";
        } else {
            std::string value = flags.substr(at + option.size());
            int first = -1;
            int second = -1;
            if (value.compare(0, fifo_prefix.size(), fifo_prefix) == 0) {
                // Without a following space, find gives npos and the count is still huge, so
                // substr runs to the end of the string.
                fifo_path = value.substr(fifo_prefix.size(), value.find(' ') - fifo_prefix.size());
                active = true;
            } else if (std::sscanf(value.c_str(), "%d,%d", &first, &second) == 2 && first > 0 && second > 0 &&
                       fd_is_open(first) && fd_is_open(second)) {
                read_fd = first;
                write_fd = second;
                active = true;
            } else {
                read_fd = first;
                write_fd = second;
                std::size_t space = flags.find(' ', at);
                // Cuts out just the option's own word: " -j8 --jobserver-auth=3,4 -k" keeps " -j8
                // " and " -k".
                makeflags_without_jobserver =
                    "MAKEFLAGS=" + flags.substr(0, at) + (space != std::string::npos ? flags.substr(space) : "");
                reason = "cannot access %<" + option + "%> file descriptors";
            }
        }
    }
    if (!reason.empty())
        error_message = "jobserver is not available: " + reason;
}

void jobserver_client::open_fifo()
{
    if (!fifo_path.empty())
        fifo_fd = open(fifo_path.c_str(), O_RDWR | O_NONBLOCK);
    connected = true;
}

void jobserver_client::disconnect()
{
    // Inherited descriptors were not opened here, so they stay open.
    if (fifo_path.empty())
        return;
    if (close(fifo_fd) != 0)
        internal_error("close failed in %qs", "disconnect");
    fifo_fd = -1;
}

bool jobserver_client::get_token()
{
    int fd = fifo_path.empty() ? read_fd : fifo_fd;
    char token;
    ssize_t count = read(fd, &token, 1);
    if (count == 1)
        return true;
    if (count < 0 && errno == EAGAIN)
        return false;
    // End of file, a count of 0, also lands here.
    internal_error("failed to read a token in %qs", "get_token");
}

void jobserver_client::return_token()
{
    int fd = fifo_path.empty() ? write_fd : fifo_fd;
    char token = 'G';
    if (write(fd, &token, 1) != 1)
        internal_error("failed to return a token in %qs", "return_token");
}
