// The compiled program: opcodes and the encoding of their operands.
#ifndef TARVEL_SUPPORT_REGEX_PROGRAM_H
#define TARVEL_SUPPORT_REGEX_PROGRAM_H

#include <cstdint>

enum regex_opcode : unsigned char {
    op_nop = 0,
    op_succeed = 1,
    op_exact = 2,
    op_any = 3,
    op_set = 4,
    op_not_set = 5,
    op_group_start = 6,
    op_group_end = 7,
    op_backref = 8,
    op_line_start = 9,
    op_line_end = 10,
    op_buffer_start = 11,
    op_buffer_end = 12,
    op_jump = 13,
    op_jump_past_alternative = 14,
    op_push_failure = 15,
    op_push_failure_keep_position = 16,
    op_pop_failure_jump = 17,
    op_maybe_pop_jump = 18,
    op_dummy_failure_jump = 19,
    op_push_dummy_failure = 20,
    op_count_down = 21,
    op_count_jump = 22,
    op_set_count = 23,
    op_word_char = 24,
    op_not_word_char = 25,
    op_word_start = 26,
    op_word_end = 27,
    op_word_boundary = 28,
    op_not_word_boundary = 29,
};

// Jumps are an opcode and a 16-bit offset; counters add a 16-bit count.
inline constexpr std::int64_t jump_size = 3;
inline constexpr std::int64_t counter_size = 5;

inline int read_int16(const unsigned char* at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

inline void write_int16(unsigned char* at, int value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    at[0] = static_cast<unsigned char>(bits & 0xFF);
    at[1] = static_cast<unsigned char>(bits >> 8);
}

// Target of the jump or counter instruction at `at`: its offset counts from
// the byte after the offset field.
inline std::int64_t jump_target(const unsigned char* program, std::int64_t at)
{
    return at + jump_size + read_int16(program + at + 1);
}

// Length of the instruction at `at`, of which `room` program bytes are
// left, or 0 when it does not fit them.
inline std::int64_t instruction_length(const unsigned char* at, std::int64_t room)
{
    std::int64_t length = 1;
    switch (at[0]) {
    case op_exact:
    case op_set:
    case op_not_set:
        length = room >= 2 ? 2 + at[1] : 0;
        break;
    case op_group_start:
    case op_group_end:
    case op_jump:
    case op_jump_past_alternative:
    case op_push_failure:
    case op_push_failure_keep_position:
    case op_pop_failure_jump:
    case op_maybe_pop_jump:
    case op_dummy_failure_jump:
        length = jump_size;
        break;
    case op_backref:
        length = 2;
        break;
    case op_count_down:
    case op_count_jump:
    case op_set_count:
        length = counter_size;
        break;
    default:
        break;
    }
    return length > 0 && length <= room ? length : 0;
}

// Whether `op` is a one-byte instruction that only tests the position: it
// consumes nothing and always lets the empty string through.
inline bool is_position_test(unsigned char op)
{
    switch (op) {
    case op_nop:
    case op_line_start:
    case op_line_end:
    case op_buffer_start:
    case op_buffer_end:
    case op_word_start:
    case op_word_end:
    case op_word_boundary:
    case op_not_word_boundary:
        return true;
    default:
        return false;
    }
}

// Whether byte `c` is a member of the bitmap of the set instruction at `set`.
inline bool set_has_member(const unsigned char* set, unsigned c)
{
    const unsigned length = set[1];
    return c / 8 < length && (set[2 + c / 8] >> (c % 8)) & 1;
}

// Whether the op_set or op_not_set at `set` matches byte `c`.
inline bool set_matches(const unsigned char* set, unsigned c)
{
    const bool member = set_has_member(set, c);
    return set[0] == op_set ? member : !member;
}

#endif
