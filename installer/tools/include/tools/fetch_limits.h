// How long a download may wait: for its connection (or, over TFTP, for the
// server's first answer), and for data once connected.
#pragma once

namespace galdren {

struct FetchLimits {
    long connect_seconds = 30;
    long stall_seconds = 60;
};

// The defaults, each replaced by a whole number of seconds above 0 from
// GSCRIPT_FETCH_CONNECT_LIMIT or GSCRIPT_FETCH_STALL_LIMIT when set.
FetchLimits fetch_limits_from_environment();

}  // namespace galdren
