#include "loop_end_decision.h"

#include "regex_program.h"

namespace {

// The first instruction after the loop end that can consume or test a byte.
std::int64_t what_follows(const unsigned char* program, std::int64_t end, std::int64_t p)
{
    for (;;) {
        if (p + 3 <= end && (program[p] == op_group_start || program[p] == op_group_end))
            p += 3;
        else if (p + 2 * jump_size <= end && program[p] == op_dummy_failure_jump)
            p += 2 * jump_size;  // with the failure push after it
        else
            return p;
    }
}

bool sets_are_disjoint(const unsigned char* a, const unsigned char* b)
{
    for (unsigned c = 0; c < 256; ++c)
        if (set_has_member(a, c) && set_has_member(b, c))
            return false;
    return true;
}

bool excludes_every_member(const unsigned char* not_set, const unsigned char* set)
{
    for (unsigned c = 0; c < 256; ++c)
        if (set_has_member(set, c) && !set_has_member(not_set, c))
            return false;
    return true;
}

// Whether the loop body from `p` to `stop` runs straight through: no
// alternative, inner loop or counter leaves a failure point behind that the
// loop end's pop would take in place of the loop's own.
bool runs_straight_through(const unsigned char* program, std::int64_t p, std::int64_t stop)
{
    while (p < stop) {
        const unsigned char op = program[p];
        const bool straight = is_position_test(op) || op == op_any || op == op_word_char || op == op_not_word_char ||
                              op == op_exact || op == op_set || op == op_not_set || op == op_group_start ||
                              op == op_group_end || op == op_backref;
        const std::int64_t length = instruction_length(program + p, stop - p);
        if (!straight || length == 0)
            return false;
        p += length;
    }
    return p == stop;
}

}  // namespace

bool loop_never_gives_back(const unsigned char* program, std::int64_t end, std::int64_t at, bool anchors_at_newline)
{
    const std::int64_t body = jump_target(program, at) + jump_size;
    if (body < 0 || body > at)
        return false;
    // With nothing after the loop any iteration may end the match, so the
    // loop's own failure point is never needed: but one left by the body may
    // still lead to a longer match.
    const std::int64_t follows = what_follows(program, end, at + jump_size);
    if (follows >= end)
        return runs_straight_through(program, body, at);
    if (body + 3 > end)
        return false;
    const unsigned char* next = program + follows;
    const unsigned char* first = program + body;

    if (next[0] == op_exact || (anchors_at_newline && next[0] == op_line_end)) {
        const unsigned c = next[0] == op_line_end ? '\n' : next[2];
        if (first[0] == op_exact)
            return first[2] != c;
        if (first[0] == op_set || first[0] == op_not_set)
            return !set_matches(first, c);
        return false;
    }
    if (next[0] != op_set)
        return false;
    if (first[0] == op_exact)
        return !set_has_member(next, first[2]);
    if (first[0] == op_not_set)
        return excludes_every_member(first, next);
    if (first[0] == op_set)
        return sets_are_disjoint(first, next);
    return false;
}
