#include "required_literal.h"

#include "regex_program.h"

#include <cstring>

namespace {

constexpr std::int64_t largest_analysed_program = 4096;

class literal_walk {
public:
    literal_walk(const unsigned char* program, std::int64_t end) : program_(program), end_(end) {}

    required_literal run();

private:
    bool starts_instruction(std::int64_t p);
    bool find_starts();
    bool jump_past_alternative_at(std::int64_t p)
    {
        return starts_instruction(p) && program_[p] == op_jump_past_alternative;
    }
    // From the failure push at `p`: where the path that every match takes
    // goes on, or -1 when it cannot be told.
    std::int64_t past_optional_part(std::int64_t p);

    const unsigned char* program_;
    std::int64_t end_;
    // Where instructions start, found the first time it is asked.
    bool starts_known_ = false;
    bool starts_valid_ = false;
    bool starts_[largest_analysed_program];
};

bool literal_walk::find_starts()
{
    std::memset(starts_, 0, static_cast<std::size_t>(end_));
    for (std::int64_t p = 0; p < end_;) {
        const std::int64_t length = instruction_length(program_ + p, end_ - p);
        if (length == 0)
            return false;
        starts_[p] = true;
        p += length;
    }
    return true;
}

bool literal_walk::starts_instruction(std::int64_t p)
{
    if (!starts_known_) {
        starts_valid_ = find_starts();
        starts_known_ = true;
    }
    return starts_valid_ && p >= 0 && p < end_ && starts_[p];
}

std::int64_t literal_walk::past_optional_part(std::int64_t p)
{
    const std::int64_t target = jump_target(program_, p);
    if (target <= p || target > end_ || !starts_instruction(p))
        return -1;  // not a program this walk can read
    if (!jump_past_alternative_at(target - jump_size))
        return target;  // a loop or an optional part
    // Alternatives: their ends chain to the end of the alternation.
    std::int64_t at = target - jump_size;
    for (int hops = 0; jump_past_alternative_at(at); ++hops) {
        const std::int64_t next = jump_target(program_, at);
        if (next <= at || hops > end_)
            return -1;
        if (next >= end_ || !jump_past_alternative_at(next))
            return next;
        at = next;
    }
    return -1;
}

required_literal literal_walk::run()
{
    required_literal best;
    std::int64_t p = 0;
    while (p < end_) {
        const unsigned char op = program_[p];
        const std::int64_t length = instruction_length(program_ + p, end_ - p);
        if (length == 0)
            break;
        switch (op) {
        case op_exact:
            if (program_[p + 1] > best.length)
                best = {program_ + p + 2, program_[p + 1]};
            p += length;
            break;
        case op_push_failure:
        case op_push_failure_keep_position:
            p = past_optional_part(p);
            break;
        case op_dummy_failure_jump:
        case op_jump: {
            // Into the body of a loop that runs at least once, over a part
            // that never matches, or out of a loop: all on the path.
            const std::int64_t target = jump_target(program_, p);
            p = target > p ? target : p + length;
            break;
        }
        case op_maybe_pop_jump:
        case op_pop_failure_jump:
            p = jump_target(program_, p) < p ? p + length : -1;
            break;
        case op_count_down:
            p = jump_target(program_, p) > p ? jump_target(program_, p) : -1;
            break;
        case op_jump_past_alternative:
        case op_count_jump:
        case op_succeed:
            p = -1;
            break;
        default:
            p += length;
            break;
        }
        if (p < 0 || p > end_)
            break;
    }
    return best;
}

}  // namespace

required_literal find_required_literal(const regex_pattern& pattern)
{
    const auto end = static_cast<std::int64_t>(pattern.automaton_used);
    if (pattern.byte_map != nullptr || end > largest_analysed_program)
        return {};
    literal_walk walk(pattern.automaton, end);
    return walk.run();
}
