// The AArch64 feature word: one bit per architecture extension (bits 0 to
// 35, in the order of the extension table) and one per architecture version.
#pragma once

#include <cstdint>

using isa_flags = std::uint64_t;

enum : isa_flags {
    ISA_AES = 0x100,
    ISA_SHA2 = 0x200,
    ISA_CRC = 0x4,
    ISA_ARMV8A = isa_flags{1} << 36,
    ISA_ARMV8R = isa_flags{1} << 45,
    // What -mgeneral-regs-only takes away: the "fp" extension's removal set.
    ISA_FP_REGISTER_FEATURES = 0x7be05f93,
};
