// The AArch64 extension, architecture and processor tables (generated from
// the data files in compiler/driver/target/data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "target/isa_flags.h"

struct extension_entry {
    const char* name;  // null in the end row
    isa_flags canonical_flag;
    isa_flags flags_on;   // set when the extension is added
    isa_flags flags_off;  // cleared when it is removed
    // Blank-separated words the kernel lists when the processor has the
    // extension; null when it cannot be detected.
    const char* feature_words;
};

struct arch_entry {
    const char* id;  // null in the end row
    unsigned number;
    const char* name;  // the -march= name
    isa_flags flags;
};

inline constexpr int CORE_ANY_VARIANT = -1;

struct core_entry {
    const char* name;  // null in the end row
    const char* arch_id;
    unsigned implementer;
    std::uint32_t part;  // above 0xfff: (big part << 12) | little part
    int variant;         // CORE_ANY_VARIANT matches every variant
    isa_flags flags;
};

struct cpu_arch_entry {
    const char* name;  // null in the end row
    unsigned arch_number;
    isa_flags flags;
};

// Each ends with an empty row (the architectures' and rewrites' end rows
// carry the number of architectures).
extern const extension_entry aarch64_extensions[];
extern const arch_entry aarch64_architectures[];
extern const core_entry aarch64_cores[];
extern const cpu_arch_entry aarch64_cpu_rewrites[];

// The row whose name is the first length characters of name, in a table
// ended by a row with a null name; null when there is none.
template <typename Row>
const Row* find_named_row(const Row* table, const char* name, std::size_t length)
{
    for (const Row* row = table; row->name != nullptr; ++row)
        if (std::strlen(row->name) == length && std::strncmp(row->name, name, length) == 0)
            return row;
    return nullptr;
}
