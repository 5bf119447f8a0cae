/*
 * Moves and enlarges the memo's window, in which entry i stands for offset base_ + i.
 */
#include "dead_ends.h"

#include <algorithm>

void dead_end_memo::begin_candidate(std::int64_t offset)
{
    // Erasing shifts the entries left over, so it waits for 64 passed offsets and half the
    // entries: 100 of 200.
    const std::int64_t passed = offset - base_;
    if (passed < 64 || passed < static_cast<std::int64_t>(states_.size()) / 2)
        return;
    if (passed >= static_cast<std::int64_t>(states_.size()))
        states_.clear();
    else
        states_.erase(states_.begin(), states_.begin() + passed);
    base_ = offset;
}

void dead_end_memo::grow(std::size_t size)
{
    states_.resize(std::max({size, 2 * states_.size(), std::size_t{64}}), nullptr);
}
