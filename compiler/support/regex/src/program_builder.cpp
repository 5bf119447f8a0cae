/*
 * Grows and edits the pattern's own heap buffer, with `used_` as the end of the code written so
 * far. Code that lengthens the program goes through make_room() first, which may move the buffer,
 * so raw addresses don't outlive such a call. Jumps are stored as 16-bit distances from the end of
 * the jump. Inserting shifts the tail but corrects no stored distance, so callers must choose
 * targets with the shift in mind. start() has to run before anything else.
 */
#include "program_builder.h"

#include "regex_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint64_t initial_program_bytes = 32;

// When realloc fails, the old buffer and its recorded size stay valid.
bool resize_program(regex_pattern& pattern, std::uint64_t bytes)
{
    void* grown = std::realloc(pattern.automaton, bytes);
    if (grown == nullptr)
        return false;
    pattern.automaton = static_cast<unsigned char*>(grown);
    pattern.automaton_bytes = bytes;
    return true;
}

}  // namespace

int program_builder::start()
{
    used_ = 0;
    if (pattern_.automaton_bytes != 0 && pattern_.automaton != nullptr)
        return 0;
    return resize_program(pattern_, initial_program_bytes) ? 0 : REG_ESPACE;
}

int program_builder::make_room(std::int64_t more)
{
    const auto needed = static_cast<std::uint64_t>(used_ + more);
    if (needed > regex_max_program_bytes)
        return REG_ETOOBIG;
    std::uint64_t bytes = pattern_.automaton_bytes;
    if (needed <= bytes)
        return 0;
    // Doubles from a nonzero size, which start() ensures: 32 bytes with 100 needed goes to 64,
    // then 128.
    while (bytes < needed)
        bytes = std::min<std::uint64_t>(bytes * 2, regex_max_program_bytes);
    return resize_program(pattern_, bytes) ? 0 : REG_ESPACE;
}

int program_builder::append(std::initializer_list<unsigned char> bytes)
{
    if (const int error = make_room(static_cast<std::int64_t>(bytes.size())))
        return error;
    for (const unsigned char byte : bytes)
        pattern_.automaton[used_++] = byte;
    return 0;
}

int program_builder::jump_offset(std::int64_t at, std::int64_t target, int* offset)
{
    // A jump at 6 to 12 stores 12 - 9 = 3, and one at 6 to 0 stores -9.
    const std::int64_t distance = target - (at + jump_size);
    if (distance < INT16_MIN || distance > INT16_MAX)
        return REG_ETOOBIG;
    *offset = static_cast<int>(distance);
    return 0;
}

int program_builder::store_jump(std::int64_t at, regex_opcode op, std::int64_t target)
{
    int offset = 0;
    if (const int error = jump_offset(at, target, &offset))
        return error;
    pattern_.automaton[at] = op;
    write_int16(pattern_.automaton + at + 1, offset);
    return 0;
}

int program_builder::append_jump(regex_opcode op, std::int64_t target)
{
    if (const int error = make_room(jump_size))
        return error;
    const std::int64_t at = used_;
    used_ += jump_size;
    return store_jump(at, op, target);
}

int program_builder::reserve_jump()
{
    if (const int error = make_room(jump_size))
        return error;
    std::memset(pattern_.automaton + used_, op_nop, jump_size);
    used_ += jump_size;
    return 0;
}

int program_builder::insert(std::int64_t at, const unsigned char* bytes, std::int64_t count)
{
    if (const int error = make_room(count))
        return error;
    // Read after make_room(), which may have moved the buffer.
    unsigned char* base = pattern_.automaton;
    std::memmove(base + at + count, base + at, static_cast<std::size_t>(used_ - at));
    std::memcpy(base + at, bytes, static_cast<std::size_t>(count));
    used_ += count;
    return 0;
}

int program_builder::insert_jump(regex_opcode op, std::int64_t at, std::int64_t target)
{
    int offset = 0;
    if (const int error = jump_offset(at, target, &offset))
        return error;
    unsigned char bytes[jump_size] = {op, 0, 0};
    write_int16(bytes + 1, offset);
    return insert(at, bytes, jump_size);
}
