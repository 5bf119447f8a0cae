#include "match_state.h"

#include <algorithm>
#include <cstdlib>

match_state::~match_state()
{
    std::free(groups_);
}

bool match_state::prepare(std::uint64_t groups)
{
    tracked_ = std::min(groups, most_tracked_groups);
    if (groups_ != nullptr)
        return true;
    groups_ = static_cast<group_slot*>(std::calloc(most_tracked_groups + 1, sizeof *groups_));
    return groups_ != nullptr;
}
