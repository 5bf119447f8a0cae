/*
 * Decides from the program text alone whether a group can match the empty string. group() walks a
 * group's contents, hands each branch of an alternation to alternative(), and both pass single
 * instructions to instruction(), which calls group() again for nested groups. One part that cannot
 * be empty, or is not understood, makes the answer false. Results for nested groups are stored in
 * their slots, where later back-references look them up.
 */
#include "group_empty_analysis.h"

#include "regex_program.h"

namespace {

class empty_match_analysis {
public:
    empty_match_analysis(const unsigned char* program, std::int64_t end, group_slot* groups, std::uint64_t tracked)
        : program_(program), end_(end), groups_(groups), tracked_(tracked)
    {
    }

    // From the op_group_start at `p`; on success `p` ends after the group.
    bool group(std::int64_t& p);

private:
    bool instruction(std::int64_t& p);
    bool alternative(std::int64_t p, std::int64_t stop);
    bool inside(std::int64_t p, std::int64_t size) const { return p >= 0 && p + size <= end_; }
    bool jump_past_alternative_at(std::int64_t p) const
    {
        return inside(p, jump_size) && program_[p] == op_jump_past_alternative;
    }
    void store(unsigned number, bool result)
    {
        // Only groups 1 to tracked_ have results kept here; higher numbers are still analysed but
        // not recorded.
        if (number == 0 || number > tracked_)
            return;
        // The first result stays; later visits do not overwrite it.
        if (groups_[number].match_empty() == match_empty_unknown)
            groups_[number].set_match_empty(result ? can_match_empty : cannot_match_empty);
    }

    const unsigned char* program_;
    std::int64_t end_;
    group_slot* groups_;
    std::uint64_t tracked_;
};

// Moves `start` past the op_group_end only on success; on failure it is left unchanged.
bool empty_match_analysis::group(std::int64_t& start)
{
    std::int64_t p = start + 3;
    while (p < end_) {
        const unsigned char op = program_[p];
        if (op == op_group_end) {
            start = p + 3;
            return true;
        }
        if (op != op_push_failure) {
            if (!instruction(p))
                return false;
            continue;
        }
        if (!inside(p, jump_size))
            return false;
        int offset = read_int16(program_ + p + 1);
        p += jump_size;
        if (offset < 0)
            continue;  // a backward push is stepped over
        // A chain of alternatives: each but the last ends in a jump past them.
        while (jump_past_alternative_at(p + offset - jump_size) && p + offset - jump_size >= p) {
            if (!alternative(p, p + offset - jump_size))
                return false;
            p += offset;
            if (!inside(p, jump_size) || program_[p] != op_push_failure)
                break;
            const int next = read_int16(program_ + p + 1);
            if (!jump_past_alternative_at(p + jump_size + next - jump_size))
                break;  // the last alternative starts with a loop
            p += jump_size;
            offset = next;
        }
        if (p < 2)
            return false;
        // The last alternative has no closing jump, so its length is read from the offset field of
        // the jump just before it: in the example above, bytes 9 and 10, with p = 11. If the loop
        // never ran, this is the push's own offset and the span it skips is checked.
        const int last_length = read_int16(program_ + p - 2);
        if (last_length < 0 || !alternative(p, p + last_length))
            return false;
        p += last_length;
    }
    // The program ended before the group's op_group_end was found.
    return false;
}

bool empty_match_analysis::alternative(std::int64_t p, std::int64_t stop)
{
    while (p < stop && p < end_) {
        if (program_[p] == op_push_failure) {
            if (!inside(p, jump_size))
                return false;
            const std::int64_t target = jump_target(program_, p);
            // The target must lie ahead, or the walk might never finish.
            if (target <= p)
                return false;
            p = target;  // a nested loop may run zero times
            continue;
        }
        if (!instruction(p))
            return false;
    }
    return true;
}

// Steps p over one instruction that can match nothing and returns true; false means it may need a
// byte or is not handled here.
bool empty_match_analysis::instruction(std::int64_t& p)
{
    if (is_position_test(program_[p])) {
        p += 1;
        return true;
    }
    switch (program_[p]) {
    case op_group_start: {
        if (!inside(p, 3))
            return false;
        const unsigned number = program_[p + 1];
        const bool result = group(p);
        store(number, result);
        return result;
    }
    case op_jump: {
        // Only forward jumps are followed, as a backward one could keep the analysis going round a
        // loop.
        if (!inside(p, jump_size) || read_int16(program_ + p + 1) < 0)
            return false;
        p = jump_target(program_, p);
        return true;
    }
    case op_count_down:
        // With a zero count the body may be skipped entirely, so the walk goes on at the jump
        // target; any other count is answered with false.
        if (!inside(p, counter_size) || read_int16(program_ + p + 3) != 0)
            return false;
        p = jump_target(program_, p);
        return true;
    case op_backref: {
        if (!inside(p, 2))
            return false;
        const unsigned number = program_[p + 1];
        // Only a stored "cannot" rules the reference out. A group still being analysed has no
        // result yet and so passes.
        if (number <= tracked_ && groups_[number].match_empty() == cannot_match_empty)
            return false;
        p += 2;
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

bool analyse_group_empty_match(const unsigned char* program, std::int64_t end, std::int64_t at, group_slot* groups,
                               std::uint64_t tracked)
{
    empty_match_analysis analysis(program, end, groups, tracked);
    std::int64_t p = at;
    return analysis.group(p);
}
