// POSIX regular expressions of the compiler support library: a backtracking
// matcher over a compiled byte program.
//
// Not to be combined with the C library's <regex.h> in one translation unit:
// both define the REG_* names.
#ifndef TARVEL_SUPPORT_REGEX_H
#define TARVEL_SUPPORT_REGEX_H

#include <cstddef>
#include <cstdint>

// Syntax options: one bit each, combined into `syntax_bits`.
namespace regex_syntax {
inline constexpr std::uint64_t escape_in_lists = 1u << 0;
inline constexpr std::uint64_t plus_question_need_backslash = 1u << 1;
inline constexpr std::uint64_t named_classes = 1u << 2;
inline constexpr std::uint64_t anchors_anywhere = 1u << 3;
inline constexpr std::uint64_t operators_anywhere = 1u << 4;
inline constexpr std::uint64_t misplaced_operator_error = 1u << 5;
inline constexpr std::uint64_t dot_matches_newline = 1u << 6;
inline constexpr std::uint64_t dot_not_null = 1u << 7;
inline constexpr std::uint64_t negated_lists_exclude_newline = 1u << 8;
inline constexpr std::uint64_t intervals = 1u << 9;
inline constexpr std::uint64_t limited_operators = 1u << 10;
inline constexpr std::uint64_t newline_alternates = 1u << 11;
inline constexpr std::uint64_t plain_braces = 1u << 12;
inline constexpr std::uint64_t plain_parens = 1u << 13;
inline constexpr std::uint64_t no_back_references = 1u << 14;
inline constexpr std::uint64_t plain_bar = 1u << 15;
inline constexpr std::uint64_t no_empty_ranges = 1u << 16;
inline constexpr std::uint64_t stray_close_paren_literal = 1u << 17;
inline constexpr std::uint64_t first_match_only = 1u << 18;
inline constexpr std::uint64_t no_extension_operators = 1u << 19;
inline constexpr std::uint64_t invalid_interval_literal = 1u << 21;

inline constexpr std::uint64_t posix_basic = 0x102C6;
inline constexpr std::uint64_t posix_extended = 0x3B2FC;
}  // namespace regex_syntax

// How match registers are provided.
enum : unsigned {
    REGS_UNALLOCATED = 0,  // the matcher allocates them on the first match
    REGS_REALLOCATE = 1,   // the matcher may enlarge them
    REGS_FIXED = 2,        // the caller's arrays are used as they are
};

// One compiled pattern. The record belongs to the caller; its three buffers
// belong to the record and are released by regex_pattern_free.
struct regex_pattern {
    unsigned char* automaton;       // the compiled program
    std::uint64_t automaton_bytes;  // bytes allocated for the program
    std::uint64_t automaton_used;   // bytes of the program in use
    std::uint64_t syntax_bits;      // options the pattern was compiled with
    unsigned char* first_byte_map;  // 256 entries: 1 if a match can start with that byte; may be null
    unsigned char* byte_map;        // 256-entry translation (case folding); may be null
    std::uint64_t re_nsub;          // number of parenthesised groups
    unsigned can_match_empty : 1;
    unsigned regs_allocation : 2;
    unsigned first_byte_map_valid : 1;
    unsigned no_subexpressions : 1;
    unsigned not_at_line_start : 1;
    unsigned not_at_line_end : 1;
    unsigned anchors_at_newline : 1;
};

// A POSIX-style result entry; -1 in both marks a group that took no part.
struct match_offsets {
    std::int32_t start_offset;
    std::int32_t end_offset;
};

// Group positions for the operations with explicit positions. Entry 0 is the
// whole match. Arrays the matcher allocates are released with free().
struct match_registers {
    std::uint32_t count;
    std::int32_t* starts;
    std::int32_t* ends;
};

// Flags of regex_pattern_compile.
enum : int {
    REG_EXTENDED = 1,
    REG_ICASE = 2,
    REG_NEWLINE = 4,
    REG_NOSUB = 8,
};

// Flags of regex_pattern_match.
enum : int {
    REG_NOTBOL = 1,
    REG_NOTEOL = 2,
};

// Error codes.
enum : int {
    REG_OK = 0,
    REG_NOMATCH = 1,
    REG_BADPAT = 2,
    REG_ECOLLATE = 3,
    REG_ECTYPE = 4,
    REG_EESCAPE = 5,
    REG_ESUBREG = 6,
    REG_EBRACK = 7,
    REG_EPAREN = 8,
    REG_EBRACE = 9,
    REG_BADBR = 10,
    REG_ERANGE = 11,
    REG_ESPACE = 12,
    REG_BADRPT = 13,
    REG_EPREMATURE = 14,
    REG_ETOOBIG = 15,
    REG_ECLOSEPAREN = 16,
};

// POSIX-style operations.

// Compiles the NUL-terminated `text`; returns 0 or an error code.
int regex_pattern_compile(regex_pattern* pattern, const char* text, int flags);

// Matches the NUL-terminated `subject`: 0 on a match, REG_NOMATCH when there
// is none, REG_ESPACE when the engine ran out of room (backtracking too deep,
// allocation failed, subject too long). Fills `offsets[0..count)` unless the
// pattern was compiled with REG_NOSUB or `count` is 0.
int regex_pattern_match(const regex_pattern* pattern, const char* subject, std::size_t count, match_offsets* offsets,
                        int flags);

// Copies the text of `code` into `buffer` (truncated to `size` - 1 bytes and
// a NUL) and returns the text's length plus one.
std::size_t regex_error_message(int code, const regex_pattern* pattern, char* buffer, std::size_t size);

// Releases the pattern's buffers.
void regex_pattern_free(regex_pattern* pattern);

// Operations with explicit syntax options, positions and registers. They
// return a position or length, -1 for no match, -2 for an internal failure.

std::uint64_t regex_set_syntax(std::uint64_t options);

// Compiles with the options of regex_set_syntax; null on success, else the
// error's text.
const char* regex_compile_with_syntax(const char* pattern_bytes, std::size_t length, regex_pattern* pattern);

int regex_compile_first_bytes(regex_pattern* pattern);

int regex_search(regex_pattern* pattern, const char* subject, int size, int start, int range,
                 match_registers* registers);

int regex_search_two(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                     int start, int range, match_registers* registers, int stop);

int regex_match_at(regex_pattern* pattern, const char* subject, int size, int position, match_registers* registers);

int regex_match_two(regex_pattern* pattern, const char* first, int first_size, const char* second, int second_size,
                    int position, match_registers* registers, int stop);

void regex_set_registers(regex_pattern* pattern, match_registers* registers, std::uint32_t count, std::int32_t* starts,
                         std::int32_t* ends);

// The process-wide pattern.

// Compiles `text` into the process-wide pattern; null text keeps the last
// one. Returns null or a message.
const char* regex_compile_static(const char* text);

// 1 when the process-wide pattern matches somewhere in `subject`, 0 when it
// does not, -1 when no pattern is compiled or the engine ran out of room.
int regex_execute_static(const char* subject);

#endif
