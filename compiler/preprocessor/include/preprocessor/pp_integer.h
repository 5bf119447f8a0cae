// The engine's double-word integer: the value of a conditional expression or
// of an integer token, independent of the host's integer widths.
#pragma once

#include <cstdint>

// The low `precision` bits of the 128-bit number high:low. Bits at and above
// the precision are always zero, so a negative signed value is its two's
// complement within the precision.
struct pp_integer {
    std::uint64_t high;
    std::uint64_t low;
    bool is_unsigned;
    bool overflowed;  // the last operation overflowed
};
