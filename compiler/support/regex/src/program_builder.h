// The compiler's view of a pattern's program buffer: appending, inserting
// and patching instructions, with the buffer doubling up to its cap.
#ifndef TARVEL_SUPPORT_REGEX_PROGRAM_BUILDER_H
#define TARVEL_SUPPORT_REGEX_PROGRAM_BUILDER_H

#include "regex_program.h"
#include "support/regex.h"

#include <cstdint>
#include <initializer_list>

class program_builder {
public:
    explicit program_builder(regex_pattern& pattern) : pattern_(pattern) {}

    // Makes sure the buffer exists; 0 or REG_ESPACE.
    int start();

    std::int64_t size() const { return used_; }
    unsigned char& operator[](std::int64_t at) { return pattern_.automaton[at]; }

    // Each returns 0, REG_ESPACE or REG_ETOOBIG.
    int append(std::initializer_list<unsigned char> bytes);
    int append_jump(regex_opcode op, std::int64_t target);
    int insert(std::int64_t at, const unsigned char* bytes, std::int64_t count);
    // Inserts a jump at `at` whose target is given after the insertion.
    int insert_jump(regex_opcode op, std::int64_t at, std::int64_t target);
    // Reserves a jump's bytes at the end, to be patched later.
    int reserve_jump();
    // Writes a jump (or the head of a counter) at `at`.
    int store_jump(std::int64_t at, regex_opcode op, std::int64_t target);

    // Offset of a jump at `at` to `target`, or REG_ETOOBIG when it does not
    // fit the 16-bit field.
    static int jump_offset(std::int64_t at, std::int64_t target, int* offset);

    void finish() { pattern_.automaton_used = static_cast<std::uint64_t>(used_); }

private:
    int make_room(std::int64_t more);

    regex_pattern& pattern_;
    std::int64_t used_ = 0;
};

#endif
