/*
 * Copies a successful match's positions into the caller's registers. store_match_registers first
 * creates or grows the arrays as regs_allocation permits, then writes the whole match to register
 * 0, the groups after it, and -1 to the rest.
 */
#include "matcher.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint64_t least_allocated_registers = 30;

bool resize_registers(match_registers& registers, std::uint64_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::int32_t);
    // Each new pointer is stored at once because realloc has released the old block. count changes
    // only after both arrays have grown, so if the second call fails it still fits both.
    void* starts = std::realloc(registers.starts, bytes);
    if (starts == nullptr)
        return false;
    registers.starts = static_cast<std::int32_t*>(starts);
    void* ends = std::realloc(registers.ends, bytes);
    if (ends == nullptr)
        return false;
    registers.ends = static_cast<std::int32_t*>(ends);
    registers.count = static_cast<std::uint32_t>(count);
    return true;
}

}  // namespace

int store_match_registers(regex_pattern& pattern, match_registers* registers, std::int64_t start, std::int64_t end,
                          const group_slot* groups, std::uint64_t tracked)
{
    if (registers == nullptr || pattern.no_subexpressions)
        return 0;
    // One entry for the whole match, one per group and one spare, which ends up as -1. Three
    // groups need 5, but a first allocation still makes 30.
    const std::uint64_t needed = pattern.re_nsub + 2;
    if (pattern.regs_allocation == REGS_UNALLOCATED) {
        // Null pointers make realloc allocate afresh, whatever the caller's struct held.
        registers->starts = nullptr;
        registers->ends = nullptr;
        registers->count = 0;
        if (!resize_registers(*registers, std::max(least_allocated_registers, needed)))
            return -2;
        pattern.regs_allocation = REGS_REALLOCATE;
    } else if (pattern.regs_allocation == REGS_REALLOCATE && registers->count < needed) {
        if (!resize_registers(*registers, needed))
            return -2;
    }
    const std::uint64_t count = registers->count;
    if (count == 0)
        return 0;
    registers->starts[0] = static_cast<std::int32_t>(start);
    registers->ends[0] = static_cast<std::int32_t>(end);
    // Arrays that were not grown may be shorter than the pattern needs; groups that do not fit are
    // left out.
    const std::uint64_t groups_end = std::min(pattern.re_nsub + 1, count);
    for (std::uint64_t r = 1; r < groups_end; ++r) {
        // A group is reported only if it is tracked and both its ends are set; otherwise both
        // entries are -1.
        const bool known = r <= tracked && groups[r].start != unset_position && groups[r].end != unset_position;
        registers->starts[r] = known ? static_cast<std::int32_t>(groups[r].start) : -1;
        registers->ends[r] = known ? static_cast<std::int32_t>(groups[r].end) : -1;
    }
    for (std::uint64_t r = std::max<std::uint64_t>(groups_end, 1); r < count; ++r) {
        registers->starts[r] = -1;
        registers->ends[r] = -1;
    }
    return 0;
}
