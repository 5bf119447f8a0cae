/*
 * Reads the calling thread's capability sets, adds CAP_SYS_TIME to the effective set and writes
 * them back.
 */
#include "clock_capability.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct CapabilityState {
    // A pid of 0 means the caller itself; version 3 spreads each set over two 32-bit words, hence
    // the array.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

bool read_process_capabilities(CapabilityState& state) { return syscall(SYS_capget, &state.header, state.data) == 0; }

bool apply_process_capabilities(CapabilityState& state) { return syscall(SYS_capset, &state.header, state.data) == 0; }

}  // namespace

bool raise_clock_capability()
{
    if (prctl(PR_CAPBSET_READ, CAP_SYS_TIME, 0, 0, 0) < 0)
        return false;
    CapabilityState state;
    if (!read_process_capabilities(state))
        return false;
    // Changing only this bit of the sets just read leaves the other capabilities as they were. The
    // kernel refuses the write if the bit is not in the permitted set.
    state.data[CAP_TO_INDEX(CAP_SYS_TIME)].effective |= CAP_TO_MASK(CAP_SYS_TIME);
    return apply_process_capabilities(state);
}
