// Operations with explicit syntax options, positions, ranges and registers.
#include "error_texts.h"
#include "regex_engine.h"

// Shared by the whole process and read on each regex_compile_with_syntax call, so it has to be set
// before compiling.
std::uint64_t regex_syntax_options = 0;

std::uint64_t regex_set_syntax(std::uint64_t options)
{
    const std::uint64_t previous = regex_syntax_options;
    regex_syntax_options = options;
    return previous;
}

const char* regex_compile_with_syntax(const char* pattern_bytes, std::size_t length, regex_pattern* pattern)
{
    // Makes the next match that stores registers allocate new arrays instead of using pointers
    // left in the caller's struct.
    pattern->regs_allocation = REGS_UNALLOCATED;
    pattern->no_subexpressions = 0;
    pattern->anchors_at_newline = 1;
    const int code = regex_compile_program(reinterpret_cast<const unsigned char*>(pattern_bytes), length,
                                           regex_syntax_options, pattern);
    // The text belongs to a static table, so the caller must not free it.
    return code == REG_OK ? nullptr : regex_error_text(code);
}

int regex_compile_first_bytes(regex_pattern* pattern) { return regex_build_first_byte_map(pattern); }

int regex_search(regex_pattern* pattern, const char* subject, int size, int start, int range,
                 match_registers* registers)
{
    return regex_search_two(pattern, nullptr, 0, subject, size, start, range, registers, size);
}

int regex_match_at(regex_pattern* pattern, const char* subject, int size, int position, match_registers* registers)
{
    return regex_match_two(pattern, nullptr, 0, subject, size, position, registers, size);
}

// Call this after compiling, which resets regs_allocation. With a non-zero count, arrays shorter
// than re_nsub + 2 entries are later grown with realloc, so they must come from malloc. With zero,
// the next match that stores registers allocates its own; arrays held before are not freed here.
void regex_set_registers(regex_pattern* pattern, match_registers* registers, std::uint32_t count, std::int32_t* starts,
                         std::int32_t* ends)
{
    if (count != 0) {
        pattern->regs_allocation = REGS_REALLOCATE;
        registers->count = count;
        registers->starts = starts;
        registers->ends = ends;
        return;
    }
    pattern->regs_allocation = REGS_UNALLOCATED;
    registers->count = 0;
    registers->starts = nullptr;
    registers->ends = nullptr;
}
