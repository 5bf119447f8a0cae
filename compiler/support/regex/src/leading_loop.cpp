/*
 * Recognises a leading single-byte loop by its exact instruction layout. leading_loop_body skips
 * opening groups, checks the failure push, the body and the jump back in turn, and gives up with
 * null at the first mismatch; the whole program is then scanned for back-references.
 */
#include "leading_loop.h"

#include "regex_program.h"

namespace {

bool has_back_reference(const unsigned char* program, std::int64_t end)
{
    for (std::int64_t p = 0; p < end;) {
        if (program[p] == op_backref)
            return true;
        const std::int64_t length = instruction_length(program + p, end - p);
        if (length == 0)
            return true;  // unreadable: assume the worst
        p += length;
    }
    return false;
}

}  // namespace

bool is_single_byte_test(const unsigned char* at, std::int64_t room)
{
    switch (at[0]) {
    case op_any:
        return true;
    case op_exact:
        return room >= 3 && at[1] == 1;
    case op_set:
    case op_not_set:
        // The second byte counts the bitmap bytes after it: a value of 32 needs 34 bytes of room.
        return room >= 2 && room >= 2 + at[1];
    default:
        return false;
    }
}

const unsigned char* leading_loop_body(const regex_pattern& pattern)
{
    const unsigned char* program = pattern.automaton;
    const auto end = static_cast<std::int64_t>(pattern.automaton_used);
    std::int64_t p = 0;
    while (p + 3 <= end && program[p] == op_group_start)
        p += 3;
    // "x+" starts with a jump over the failure push into the body.
    if (p + 2 * jump_size <= end && program[p] == op_dummy_failure_jump && jump_target(program, p) == p + 2 * jump_size)
        p += jump_size;
    if (p + jump_size > end || program[p] != op_push_failure)
        return nullptr;
    const std::int64_t head = p;
    const std::int64_t body = p + jump_size;
    if (body >= end || !is_single_byte_test(program + body, end - body))
        return nullptr;
    // For "a+" with three-byte jumps, the push is at 3, the body at 6 and the loop end at 9, so
    // the push must lead to 12 and the loop end back to 3.
    const std::int64_t loop_end = body + instruction_length(program + body, end - body);
    if (loop_end + jump_size > end || jump_target(program, head) != loop_end + jump_size)
        return nullptr;
    const unsigned char op = program[loop_end];
    // A loop end may start as op_maybe_pop_jump and later become one of the other two, so all
    // three forms count.
    if (op != op_maybe_pop_jump && op != op_pop_failure_jump && op != op_jump)
        return nullptr;
    if (jump_target(program, loop_end) != head || has_back_reference(program, end))
        return nullptr;
    return program + body;
}
