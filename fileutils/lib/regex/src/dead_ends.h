// Subject offsets from which the automaton reaches no match end, each with
// the state it had there, as candidates that failed left them. The pass is
// deterministic, so a later candidate that reaches such a state at its
// offset fails too, without scanning on: the failing starts inside a run of
// text cost a step or two each instead of a rescan of the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct automaton_state;

class dead_end_memo {
public:
    // Uses the storage (kept by the caller between searches), emptied, for
    // offsets from `first` on.
    dead_end_memo(std::vector<automaton_state*>& storage, std::int64_t first) : states_(storage), base_(first)
    {
        states_.clear();
    }
    dead_end_memo(const dead_end_memo&) = delete;
    dead_end_memo& operator=(const dead_end_memo&) = delete;

    bool known(std::int64_t offset, const automaton_state* state) const
    {
        const std::int64_t i = offset - base_;
        return i >= 0 && i < static_cast<std::int64_t>(states_.size()) && states_[static_cast<std::size_t>(i)] == state;
    }

    // The state the current candidate reached at an offset. Only a candidate
    // that fails goes on to the next, so what it noted is then known to fail.
    void note(std::int64_t offset, automaton_state* state)
    {
        const std::int64_t i = offset - base_;
        if (i < 0 || i >= MAX_OFFSETS)
            return;
        if (i >= static_cast<std::int64_t>(states_.size()))
            grow(static_cast<std::size_t>(i) + 1);
        states_[static_cast<std::size_t>(i)] = state;
    }

    // Drops the offsets before a new candidate once they are many.
    void begin_candidate(std::int64_t offset);

private:
    void grow(std::size_t size);

    static constexpr std::int64_t MAX_OFFSETS = std::int64_t{1} << 16;
    std::vector<automaton_state*>& states_;
    std::int64_t base_;
};
