// The POSIX-style compile, match and free operations.
#include "regex_engine.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Maps `A` to `Z` onto lower case and leaves the other byte values alone, independent of the
// locale. It is allocated with malloc because release_buffers() frees it.
unsigned char* case_folding_map()
{
    auto* map = static_cast<unsigned char*>(std::malloc(256));
    if (map == nullptr)
        return nullptr;
    for (int c = 0; c < 256; ++c)
        map[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return map;
}

// Clears each pointer after freeing it, so a second call, such as a free after a failed compile,
// does nothing.
void release_buffers(regex_pattern* pattern)
{
    std::free(pattern->automaton);
    pattern->automaton = nullptr;
    pattern->automaton_bytes = 0;
    pattern->automaton_used = 0;
    std::free(pattern->first_byte_map);
    pattern->first_byte_map = nullptr;
    pattern->first_byte_map_valid = 0;
    std::free(pattern->byte_map);
    pattern->byte_map = nullptr;
}

}  // namespace

// Overwrites the pattern's pointers without freeing them, so the pattern must not own buffers on
// entry.
int regex_pattern_compile(regex_pattern* pattern, const char* text, int flags)
{
    pattern->automaton = nullptr;
    pattern->automaton_bytes = 0;
    pattern->automaton_used = 0;
    pattern->re_nsub = 0;
    pattern->can_match_empty = 0;
    pattern->regs_allocation = REGS_UNALLOCATED;
    pattern->first_byte_map_valid = 0;
    pattern->first_byte_map = static_cast<unsigned char*>(std::malloc(256));
    pattern->byte_map = nullptr;
    if (flags & REG_ICASE) {
        pattern->byte_map = case_folding_map();
        if (pattern->byte_map == nullptr) {
            release_buffers(pattern);
            return REG_ESPACE;
        }
    }

    std::uint64_t syntax = (flags & REG_EXTENDED) ? regex_syntax::posix_extended : regex_syntax::posix_basic;
    if (flags & REG_NEWLINE) {
        syntax &= ~regex_syntax::dot_matches_newline;
        syntax |= regex_syntax::negated_lists_exclude_newline;
        pattern->anchors_at_newline = 1;
    } else {
        pattern->anchors_at_newline = 0;
    }
    pattern->no_subexpressions = (flags & REG_NOSUB) != 0;

    int code = regex_compile_program(reinterpret_cast<const unsigned char*>(text), std::strlen(text), syntax, pattern);
    // Both kinds of unbalanced parenthesis reach the caller as one code.
    if (code == REG_ECLOSEPAREN)
        code = REG_EPAREN;
    if (code != REG_OK) {
        // Nothing is left for the caller to free after a failed compile.
        release_buffers(pattern);
        return code;
    }
    // The first-byte map is optional: if it could not be allocated or built, the compile still
    // succeeds without it.
    if (pattern->first_byte_map != nullptr && regex_build_first_byte_map(pattern) == -2) {
        std::free(pattern->first_byte_map);
        pattern->first_byte_map = nullptr;
        pattern->first_byte_map_valid = 0;
    }
    return REG_OK;
}

int regex_pattern_match(const regex_pattern* pattern, const char* subject, std::size_t count, match_offsets* offsets,
                        int flags)
{
    // The copy takes the per-call flags, leaving the const pattern unchanged. It is shallow, so
    // its buffers still belong to the pattern and are not freed here.
    regex_pattern copy = *pattern;
    copy.not_at_line_start = (flags & REG_NOTBOL) != 0;
    copy.not_at_line_end = (flags & REG_NOTEOL) != 0;
    copy.regs_allocation = REGS_FIXED;

    const std::size_t length = std::strlen(subject);
    // The search takes int sizes, so a longer subject is refused before the cast below could
    // truncate it.
    if (length > INT_MAX)
        return REG_ESPACE;
    const bool want_offsets = count > 0 && !pattern->no_subexpressions;
    match_registers registers{};
    std::int32_t* block = nullptr;
    if (want_offsets) {
        // Keeps the register count within 32 bits and the byte size below from overflowing.
        if (count > UINT32_MAX || count > SIZE_MAX / (2 * sizeof *block))
            return REG_ESPACE;
        block = static_cast<std::int32_t*>(std::malloc(2 * count * sizeof *block));
        if (block == nullptr)
            return REG_ESPACE;
        // One block serves both arrays: with `count` 3, starts use elements 0 to 2 and ends 3 to
        // 5.
        registers = {static_cast<std::uint32_t>(count), block, block + count};
    }
    const int size = static_cast<int>(length);
    const int found = regex_search(&copy, subject, size, 0, size, want_offsets ? &registers : nullptr);
    // Without a match the caller's offsets are left untouched.
    if (found >= 0 && want_offsets) {
        for (std::size_t r = 0; r < count; ++r)
            offsets[r] = {registers.starts[r], registers.ends[r]};
    }
    std::free(block);
    if (found == -2)
        return REG_ESPACE;
    return found >= 0 ? REG_OK : REG_NOMATCH;
}

void regex_pattern_free(regex_pattern* pattern) { release_buffers(pattern); }
