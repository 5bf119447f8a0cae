// Sanitizer name lists of -fsanitize=, -fsanitize-recover= and -fsanitize-trap=.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "diagnostics/diagnostic.h"
#include "option_checks.h"
#include "options/common_options.h"
#include "options/option_values.h"
#include "options/spelling_distance.h"
#include "support/alloc_or_exit.h"

// The length in each row must match its name exactly, because find_sanitizer compares it first.
// Some rows are groups: "shift" is 0x60, the bits of "shift-base" (0x20) and "shift-exponent"
// (0x40) together. Row order matters to report_conflicting_sanitizer_options, which takes the
// first row that fits.
const sanitizer_entry sanitizer_table[33] = {
    {"address", 0x3, 7, true, false},
    {"hwaddress", 0x30000000, 9, true, false},
    {"kernel-address", 0x5, 14, true, false},
    {"kernel-hwaddress", 0x50000000, 16, true, false},
    {"pointer-compare", 0x4000000, 15, true, false},
    {"pointer-subtract", 0x8000000, 16, true, false},
    {"thread", 0x8, 6, false, false},
    {"leak", 0x10, 4, false, false},
    {"shift", 0x60, 5, true, true},
    {"shift-base", 0x20, 10, true, true},
    {"shift-exponent", 0x40, 14, true, true},
    {"integer-divide-by-zero", 0x80, 22, true, true},
    {"undefined", 0x37e7fe0, 9, true, true},
    {"unreachable", 0x100, 11, false, true},
    {"vla-bound", 0x200, 9, true, true},
    {"return", 0x800, 6, false, true},
    {"null", 0x400, 4, true, true},
    {"signed-integer-overflow", 0x1000, 23, true, true},
    {"bool", 0x2000, 4, true, true},
    {"enum", 0x4000, 4, true, true},
    {"float-divide-by-zero", 0x8000, 20, true, true},
    {"float-cast-overflow", 0x10000, 19, true, true},
    {"bounds", 0x20000, 6, true, true},
    {"bounds-strict", 0x820000, 13, true, true},
    {"alignment", 0x40000, 9, true, true},
    {"nonnull-attribute", 0x80000, 17, true, true},
    {"returns-nonnull-attribute", 0x100000, 25, true, true},
    {"object-size", 0x200000, 11, true, true},
    {"vptr", 0x400000, 4, true, false},
    {"pointer-overflow", 0x1000000, 16, true, true},
    {"builtin", 0x2000000, 7, true, true},
    {"shadow-call-stack", 0x80000000, 17, false, false},
    {"all", 0xffffffff, 3, true, true},
};

// The name need not be terminated, so an item inside a comma list can be passed directly.
// Comparing lengths first keeps "shift" from matching "shift-base" and keeps memcmp within the
// table name.
const sanitizer_entry* find_sanitizer(const char* name, std::size_t length)
{
    for (const sanitizer_entry& entry : sanitizer_table)
        if (entry.length == length && std::memcmp(entry.name, name, length) == 0)
            return &entry;
    return nullptr;
}

namespace {

// Limits hints to names the parser would accept: removal takes every name, while enabling depends
// on the option. Any index other than the first two is treated as the trap option.
bool allowed_candidate(const sanitizer_entry& entry, std::size_t option_index, std::int64_t value)
{
    if (value == 0)
        return true;
    if (option_index == OPT_fsanitize_)
        return std::strcmp(entry.name, "all") != 0;
    if (option_index == OPT_fsanitize_recover_)
        return entry.recoverable;
    return entry.trappable;
}

void report_unknown_item(const char* item, std::size_t length, location_t location, std::size_t option_index,
                         std::int64_t value)
{
    heap_vector<const char*> candidates;
    for (const sanitizer_entry& entry : sanitizer_table)
        if (allowed_candidate(entry, option_index, value))
            candidates.push(entry.name);
    char* target = static_cast<char*>(memdup_or_exit(item, length, length + 1));
    const char* hint = find_closest_string(target, &candidates);
    const char* negation = value ? "" : "no-";
    const char* kind = option_index == OPT_fsanitize_recover_ ? "-recover"
                       : option_index == OPT_fsanitize_trap_  ? "-trap"
                                                              : "";
    // The item is passed as a terminated copy, the same text a precision would cut.
    if (hint)
        error_at(location, "unrecognized argument to %<-f%ssanitize%s=%> option: %qs; did you mean %qs?", negation,
                 kind, target, hint);
    else
        error_at(location, "unrecognized argument to %<-f%ssanitize%s=%> option: %qs", negation, kind, target);
    // The copy is printed by the messages above, so it can be freed only now. The candidates point
    // into the static table, so just the vector is released.
    std::free(target);
    heap_vector_release(candidates);
}

}  // namespace

// Applies the items from left to right to the current mask and returns the result; value selects
// adding or removing for the whole list. With current 0 and value 1, "shift,null" gives 0x60 |
// 0x400 = 0x460. Unknown names leave the mask unchanged, and complain only controls the messages.
std::uint32_t parse_sanitizer_list(const char* text, location_t location, std::size_t option_index,
                                   std::uint32_t current, std::int64_t value, bool complain)
{
    std::uint32_t mask = current;
    for (const char* item = text; *item;) {
        const char* comma = std::strchr(item, ',');
        std::size_t length = comma ? static_cast<std::size_t>(comma - item) : std::strlen(item);
        // A leading or doubled comma gives an empty item, which is skipped without a message.
        if (length == 0) {
            item = comma ? comma + 1 : item + length;
            continue;
        }
        const sanitizer_entry* found = find_sanitizer(item, length);
        if (found == nullptr) {
            if (complain)
                report_unknown_item(item, length, location, option_index, value);
        } else if (value == 0) {
            mask &= ~found->mask;
            // The user and kernel address rows, 0x3 and 0x5, share bit 0x1. Removing "address"
            // from 0x7 leaves 0x4, so the shared bit is put back to give 0x5, and the kernel
            // variant stays complete.
            if (mask & (SANITIZE_USER_ADDRESS | SANITIZE_KERNEL_ADDRESS))
                mask |= SANITIZE_ADDRESS;
        } else if (std::strcmp(found->name, "all") == 0) {
            // Only enabling is refused here. Removing "all" was handled by the branch above and
            // clears the whole mask.
            if (option_index == OPT_fsanitize_) {
                if (complain)
                    error_at(location, "%<-fsanitize=all%> option is not valid");
            } else {
                // The recover mask leaves out the bits of "thread", "leak", "unreachable",
                // "return" and "shadow-call-stack", the rows that are not recoverable.
                mask |= option_index == OPT_fsanitize_recover_ ? 0x7ffff6e7u : 0x3ffffe0u;
            }
        } else if (option_index == OPT_fsanitize_recover_ && std::strcmp(found->name, "undefined") == 0) {
            // 0x900 is "return" (0x800) plus "unreachable" (0x100), which cannot recover although
            // they belong to the group. The bits added are 0x37e76e0.
            mask |= found->mask & ~0x900u;
        } else if (option_index == OPT_fsanitize_trap_ && std::strcmp(found->name, "vptr") == 0) {
            if (complain)
                error_at(location, "%<-fsanitize-trap=%s%> is not supported", found->name);
        } else {
            mask |= found->mask;
        }
        if (!comma)
            break;
        item = comma + 1;
    }
    return mask;
}

// Reports only when the mask has at least one bit from each side.
void report_conflicting_sanitizer_options(option_values* values, location_t location, std::uint32_t left,
                                          std::uint32_t right)
{
    auto mask = static_cast<std::uint32_t>(values->x_sanitize_mask);
    if (!(mask & left) || !(mask & right))
        return;
    // Finds the first row that is fully enabled and covers exactly the enabled part of the group.
    // With mask 0xb and group 0x8, "address" (0x3) is enabled but misses the group, so the search
    // goes on to "thread". If no row fits, the internal check fails.
    auto name = [mask](std::uint32_t group) {
        for (const sanitizer_entry& entry : sanitizer_table)
            if ((entry.mask & mask) == entry.mask && (entry.mask & group) == (mask & group))
                return entry.name;
        internal_check_failed(__FILE__, __LINE__, "report_conflicting_sanitizer_options");
    };
    error_at(location, "%<-fsanitize=%s%> is incompatible with %<-fsanitize=%s%>", name(left), name(right));
}
