#include "match_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

match_state::~match_state()
{
    // A search that never ran the matcher has no groups.
    if (groups_ != nullptr && groups_ != inline_)
        std::free(groups_);
}

std::int64_t regex_work_budget(std::int64_t bytes)
{
    constexpr std::int64_t fixed_allowance = std::int64_t{1} << 20;
    constexpr std::int64_t steps_per_byte = 256;
    return fixed_allowance + steps_per_byte * bytes;
}

void match_state::start_call(std::int64_t bytes)
{
    // Searches that need only a few thousand steps, as most line searches,
    // run without the memo's cost.
    constexpr std::int64_t steps_before_memo = 4096;
    work_left = regex_work_budget(bytes);
    memo_from = work_left - steps_before_memo;
    memo.reset();
}

bool match_state::prepare(std::uint64_t groups)
{
    tracked_ = std::min(groups, most_tracked_groups);
    if (groups_ != nullptr && (groups_ != inline_ || tracked_ <= inline_groups))
        return true;
    if (tracked_ <= inline_groups) {
        groups_ = inline_;
        return true;
    }
    groups_ = static_cast<group_slot*>(std::calloc(most_tracked_groups + 1, sizeof *groups_));
    return groups_ != nullptr;
}
