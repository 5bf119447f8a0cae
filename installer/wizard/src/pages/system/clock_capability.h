// The right to set the system clock.
#pragma once

// Makes CAP_SYS_TIME effective for the process; false when the bounding set
// cannot be read, or the capability is not permitted.
bool raise_clock_capability();
