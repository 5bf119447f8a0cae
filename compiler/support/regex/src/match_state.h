// Working state of one match attempt: the groups' positions and flags and
// the failure stack. A pattern with few groups needs no heap memory.
#ifndef TARVEL_SUPPORT_REGEX_MATCH_STATE_H
#define TARVEL_SUPPORT_REGEX_MATCH_STATE_H

#include "backtrack_stack.h"
#include "visit_memo.h"

#include <memory>

#include <cstdint>
#include <vector>

inline constexpr std::int64_t unset_position = -1;

// Bits of a group's information byte.
enum : unsigned char {
    info_active = 0x04,
    // The loop iteration this group opened follows an earlier one.
    info_repeated_iteration = 0x08,
    // The iteration is one of those a counted loop must make.
    info_required_iteration = 0x10,
};

struct group_slot {
    std::int64_t start;
    std::int64_t end;
    std::int64_t best_start;
    std::int64_t best_end;
    unsigned char info;

    bool has(unsigned char bit) const { return (info & bit) != 0; }
    void set(unsigned char bit, bool on) { info = static_cast<unsigned char>(on ? info | bit : info & ~bit); }
};

// Steps (instructions run and failure points resumed) one search or match
// call over `bytes` subject bytes may take before it ends with an internal
// failure: a fixed allowance plus a fixed number per byte. The visit memo
// keeps nested loops over the subject within it; backtracking the memo
// cannot cut short ends within milliseconds on a short subject.
std::int64_t regex_work_budget(std::int64_t bytes);

// Group numbers above 255 have no instructions, so at most 255 are tracked.
inline constexpr std::uint64_t most_tracked_groups = 255;

class match_state {
public:
    match_state() = default;
    match_state(const match_state&) = delete;
    match_state& operator=(const match_state&) = delete;
    ~match_state();

    // Allocates room for groups 1..`groups`; false when memory is short.
    bool prepare(std::uint64_t groups);

    std::uint64_t tracked() const { return tracked_; }

    // Sets the budget of a search or match call over `bytes` subject bytes
    // and forgets the visits of an earlier call.
    void start_call(std::int64_t bytes);

    // Steps the matcher may still take in this search or match call.
    std::int64_t work_left = 0;
    // Once work_left falls below this, the matcher remembers its visits.
    std::int64_t memo_from = 0;
    // Made when the memo is first needed; null before.
    std::unique_ptr<visit_memo> memo;
    group_slot* groups() { return groups_; }
    backtrack_stack& failures() { return failures_; }

private:
    static constexpr std::uint64_t inline_groups = 15;

    group_slot inline_[inline_groups + 1];
    group_slot* groups_ = nullptr;
    std::uint64_t tracked_ = 0;
    backtrack_stack failures_;
};

#endif
