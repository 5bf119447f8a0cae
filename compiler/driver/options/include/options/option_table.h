// The option table: one constant row per option spelling, the enumeration
// descriptors of enumerated arguments and the initial option values image.
#pragma once

#include <cstddef>
#include <cstdint>

// Special option indices, all above the last row.
enum : std::size_t {
    option_count = 2075,               // no option: end of a back chain, not an alias
    option_index_unknown = 2076,       // the text is not a known option
    option_index_ignored = 2077,       // alias target of silently ignored options
    option_index_removed = 2078,       // alias target of options no longer supported
    option_index_program_name = 2079,  // first element of a decoded command line
    option_index_input_file = 2080,    // a non-option argument
};

constexpr std::uint32_t option_language_count = 14;
constexpr std::uint32_t OPTF_LANGUAGE_MASK = 0x3fff;
// Language bits some callers name: C, C++ and Fortran.
constexpr std::uint32_t OPTF_LANGUAGE_C = 1u << 3;
constexpr std::uint32_t OPTF_LANGUAGE_CXX = 1u << 4;
constexpr std::uint32_t OPTF_LANGUAGE_FORTRAN = 1u << 6;

// Class and argument flags of a row.
enum : std::uint32_t {
    OPTF_PARAMS = 1u << 16,
    OPTF_WARNING = 1u << 17,
    OPTF_OPTIMIZATION = 1u << 18,
    OPTF_DRIVER = 1u << 19,
    OPTF_TARGET = 1u << 20,
    OPTF_COMMON = 1u << 21,
    OPTF_JOINED = 1u << 22,
    OPTF_SEPARATE = 1u << 23,
    OPTF_UNDOCUMENTED = 1u << 24,
    OPTF_NO_RECORD = 1u << 25,
};

// Per-option attributes.
enum : std::uint16_t {
    OPTA_DISABLED = 1u << 0,
    OPTA_SEPARATE_COUNT_MASK = 3u << 1,
    OPTA_SEPARATE_ALIAS = 1u << 3,
    OPTA_NEGATIVE_ALIAS = 1u << 4,
    OPTA_NO_DRIVER_ARGUMENT = 1u << 5,
    OPTA_REJECT_DRIVER = 1u << 6,
    OPTA_REJECT_NEGATIVE = 1u << 7,
    OPTA_MISSING_OK = 1u << 8,
    OPTA_UNSIGNED_INTEGER = 1u << 9,
    OPTA_WIDE_INTEGER = 1u << 10,
    OPTA_TO_LOWER = 1u << 11,
    OPTA_BYTE_SIZE = 1u << 12,
};

enum option_variable_kind : std::int32_t {
    VAR_INTEGER = 0,
    VAR_EQUAL = 1,
    VAR_BIT_CLEAR = 2,
    VAR_BIT_SET = 3,
    VAR_SIZE = 4,
    VAR_STRING = 5,
    VAR_ENUM = 6,
    VAR_DEFERRED = 7,
};

constexpr std::uint16_t option_no_variable = 0xffff;

struct option_record {
    const char* text;
    const char* help_text;
    const char* missing_argument_message;
    const char* warning_message;
    const char* alias_argument;
    const char* negative_alias_argument;
    std::uint16_t alias_of;
    std::uint16_t shorter_prefix;
    std::uint8_t text_length;
    std::int32_t negative_index;
    std::uint32_t flags;
    std::uint16_t attributes;
    std::uint16_t variable_offset;
    std::uint16_t enum_index;
    option_variable_kind variable_kind;
    std::int64_t variable_value;
    std::int32_t minimum;
    std::int32_t maximum;
};

// Enumeration value flags.
enum : std::uint32_t {
    OPTION_ENUM_CANONICAL = 1u << 0,
    OPTION_ENUM_DRIVER_ONLY = 1u << 1,
};
constexpr unsigned option_enum_group_shift = 2;

struct option_enum_value {
    const char* text;
    std::int32_t value;
    std::uint32_t flags;
};

struct option_enum {
    const char* help_heading;
    const char* unknown_argument_message;
    const option_enum_value* values;  // sorted by text, ended by a row without text
    std::uint64_t value_size;
    void (*setter)(void* variable, int value);
    int (*getter)(const void* variable);
};

// The table followed by its counts and the language names.
struct option_table_storage {
    option_record rows[option_count];
    std::uint32_t language_count;
    std::uint32_t row_count;
    const char* language_names[option_language_count];
};

// A joined, undocumented row of no class: a prefix that exists only so that
// the "no-" spelling rules apply to the texts it would otherwise take.
inline bool option_is_rewrite_prefix(const option_record& row)
{
    const std::uint32_t classes = OPTF_LANGUAGE_MASK | OPTF_DRIVER | OPTF_TARGET | OPTF_COMMON;
    return (row.flags & OPTF_UNDOCUMENTED) && (row.flags & OPTF_JOINED) && !(row.flags & classes);
}

extern const option_table_storage option_table_data;
inline const option_record* const option_table = option_table_data.rows;
inline const char* const* const language_names = option_table_data.language_names;

extern const option_enum option_enums[59];

// Row indices in ascending byte order of their texts; lookup searches this.
extern const std::uint16_t option_byte_order[option_count];

// The initial image of an option values record (option_values_size bytes).
extern const void* const option_values_image;
constexpr std::size_t option_values_size = 5888;

// Index of the first value row whose text equals the text (whole text when
// length is 0, else its first length characters), skipping driver-only rows
// unless the mask has OPTF_DRIVER; the value goes to value_out. -1 when none.
int lookup_enum_value(const option_enum_value* values, const char* text, std::size_t length, std::int64_t* value_out,
                      std::uint32_t language_mask);
// The value of the whole text in the enumeration of a VAR_ENUM option.
bool opt_enum_arg_to_value(std::size_t option_index, const char* text, std::int64_t* value_out,
                           std::uint32_t language_mask);
// The text of a value; true only when a canonical row names it.
bool enum_value_to_text(const option_enum_value* values, const char** text_out, int value, std::uint32_t language_mask);
