// Automaton-based regular expressions: the POSIX-style interface and the
// extended search interface over one engine.
#pragma once

#include <cstddef>
#include <cstdint>

struct pattern_automaton;

// Register storage modes of `regs_allocation`.
enum : unsigned {
    REGISTER_STORAGE_NONE = 0,
    REGISTER_STORAGE_ENGINE = 1,
    REGISTER_STORAGE_CALLER = 2,
};

// One compiled pattern. The caller owns the record, the engine owns what
// its pointers reach.
struct pattern_buffer {
    pattern_automaton* automaton;
    std::size_t automaton_bytes;
    std::size_t automaton_used;
    std::uint64_t syntax_bits;
    unsigned char* first_byte_map;
    unsigned char* byte_map;
    std::size_t re_nsub;
    unsigned can_match_empty : 1;
    unsigned regs_allocation : 2;
    unsigned first_byte_map_valid : 1;
    unsigned no_subexpressions : 1;
    unsigned not_at_line_start : 1;
    unsigned not_at_line_end : 1;
    unsigned anchors_at_newline : 1;
};

// A register of the POSIX interface; both offsets are -1 for a group that
// took no part in the match.
struct match_span {
    std::int64_t start;
    std::int64_t end;
};

// Registers of the extended interface.
struct match_registers {
    std::uint64_t count;
    std::int64_t* starts;
    std::int64_t* ends;
};

// Compile flags.
inline constexpr int REG_EXTENDED = 1;
inline constexpr int REG_ICASE = 2;
inline constexpr int REG_NEWLINE = 4;
inline constexpr int REG_NOSUB = 8;

// Exec flags.
inline constexpr int REG_NOTBOL = 1;
inline constexpr int REG_NOTEOL = 2;
inline constexpr int PATTERN_RANGE_GIVEN = 4;

// Error codes.
enum : int {
    PATTERN_OK = 0,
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
    PATTERN_PREMATURE_END = 14,
    PATTERN_TOO_BIG = 15,
    PATTERN_UNMATCHED_CLOSE = 16,
};

// The largest count of an interval.
inline constexpr int PATTERN_DUP_MAX = 32767;

// Syntax bits.
inline constexpr std::uint64_t SYN_ESCAPES_IN_BRACKETS = 0x1;
inline constexpr std::uint64_t SYN_ESCAPED_PLUS_QUESTION = 0x2;
inline constexpr std::uint64_t SYN_CLASS_NAMES = 0x4;
inline constexpr std::uint64_t SYN_FREE_ANCHORS = 0x8;
inline constexpr std::uint64_t SYN_FREE_OPERATORS = 0x10;
inline constexpr std::uint64_t SYN_OPERATOR_NEEDS_OPERAND = 0x20;
inline constexpr std::uint64_t SYN_DOT_MATCHES_NEWLINE = 0x40;
inline constexpr std::uint64_t SYN_DOT_NOT_NUL = 0x80;
inline constexpr std::uint64_t SYN_NEGATED_NO_NEWLINE = 0x100;
inline constexpr std::uint64_t SYN_INTERVALS = 0x200;
inline constexpr std::uint64_t SYN_LIMITED_OPS = 0x400;
inline constexpr std::uint64_t SYN_NEWLINE_ALTERNATES = 0x800;
inline constexpr std::uint64_t SYN_PLAIN_BRACES = 0x1000;
inline constexpr std::uint64_t SYN_PLAIN_PARENS = 0x2000;
inline constexpr std::uint64_t SYN_NO_BACKREFS = 0x4000;
inline constexpr std::uint64_t SYN_PLAIN_BAR = 0x8000;
inline constexpr std::uint64_t SYN_EMPTY_RANGE_INVALID = 0x10000;
inline constexpr std::uint64_t SYN_STRAY_CLOSE_LITERAL = 0x20000;
inline constexpr std::uint64_t SYN_RESERVED_18 = 0x40000;
inline constexpr std::uint64_t SYN_NO_WORD_ESCAPES = 0x80000;
inline constexpr std::uint64_t SYN_RESERVED_20 = 0x100000;
inline constexpr std::uint64_t SYN_BAD_INTERVAL_LITERAL = 0x200000;
inline constexpr std::uint64_t SYN_IGNORE_CASE = 0x400000;
inline constexpr std::uint64_t SYN_ANCHOR_HERE = 0x800000;
inline constexpr std::uint64_t SYN_REPEAT_INVALID = 0x1000000;
inline constexpr std::uint64_t SYN_NO_REGISTERS = 0x2000000;

inline constexpr std::uint64_t SYNTAX_POSIX_BASIC = 0x10102C6;
inline constexpr std::uint64_t SYNTAX_POSIX_EXTENDED = 0x3B2FC;

// The syntax word of the extended interface; 0 at program start.
extern std::uint64_t pattern_default_syntax;

// POSIX interface.
int pattern_compile(pattern_buffer* buffer, const char* pattern, int cflags);
int pattern_exec(const pattern_buffer* buffer, const char* subject, std::size_t span_count, match_span spans[],
                 int eflags);
std::size_t pattern_error_message(int code, const pattern_buffer* buffer, char* message, std::size_t size);
void pattern_free(pattern_buffer* buffer);

// Extended interface.
std::uint64_t pattern_set_syntax(std::uint64_t syntax);
const char* pattern_compile_with_syntax(const char* pattern, std::int64_t length, pattern_buffer* buffer);
int pattern_build_first_byte_map(pattern_buffer* buffer);
std::int64_t pattern_search_from(pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                                 std::int64_t range, match_registers* regs);
std::int64_t pattern_match_at(pattern_buffer* buffer, const char* subject, std::int64_t length, std::int64_t start,
                              match_registers* regs);
std::int64_t pattern_search_from_split(pattern_buffer* buffer, const char* first, std::int64_t first_length,
                                       const char* second, std::int64_t second_length, std::int64_t start,
                                       std::int64_t range, match_registers* regs, std::int64_t stop);
std::int64_t pattern_match_at_split(pattern_buffer* buffer, const char* first, std::int64_t first_length,
                                    const char* second, std::int64_t second_length, std::int64_t start,
                                    match_registers* regs, std::int64_t stop);
void pattern_set_registers(pattern_buffer* buffer, match_registers* regs, std::uint64_t count, std::int64_t* starts,
                           std::int64_t* ends);
