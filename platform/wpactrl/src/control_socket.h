// One datagram socket connected to the daemon's control socket.
#pragma once

#include <wpactrl/wpactrl.h>

namespace wpactrl_internal {

// A non-blocking socket bound to an address of its own (so the daemon can
// answer) and connected to `path`; -1 with errno on failure.
int open_control_socket(char const* path);

// Sends `command` and appends the daemon's reply to `reply`, skipping event
// lines that arrive meanwhile. 1, or 0 with errno (ETIMEDOUT once `deadline`
// passes, EMSGSIZE for a reply beyond the limit).
int request(int fd, char const* command, stralloc* reply, tain const* deadline);

}  // namespace wpactrl_internal
