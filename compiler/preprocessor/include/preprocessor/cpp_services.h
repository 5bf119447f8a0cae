// What the diagnostics and the character-set, converted-source and line-map
// code read of the preprocessor engine: token kinds, diagnostic levels and
// warning reasons, the options and the fields of the engine record that they
// use, the per-file record, identifier nodes, normalization state and the
// macro-expansion counters. The engine owns all of it.
#pragma once

#include "diagnostics/string_pool.h"

#include <cstdarg>
#include <cstdint>
#include <sys/types.h>

typedef unsigned int location_t;

struct line_map_set;
struct annotated_location;
struct charset_converter;
struct pp_token;
struct token_run;

// Numbered in the order of the engine's token-name table.
enum pp_token_kind : unsigned char {
    CPP_EQ, CPP_NOT, CPP_GREATER, CPP_LESS, CPP_PLUS, CPP_MINUS, CPP_MULT, CPP_DIV, CPP_MOD, CPP_AND, CPP_OR,
    CPP_XOR, CPP_RSHIFT, CPP_LSHIFT, CPP_COMPL, CPP_AND_AND, CPP_OR_OR, CPP_QUERY, CPP_COLON, CPP_COMMA,
    CPP_OPEN_PAREN, CPP_CLOSE_PAREN, CPP_EOF, CPP_EQ_EQ, CPP_NOT_EQ, CPP_GREATER_EQ, CPP_LESS_EQ, CPP_SPACESHIP,
    CPP_PLUS_EQ, CPP_MINUS_EQ, CPP_MULT_EQ, CPP_DIV_EQ, CPP_MOD_EQ, CPP_AND_EQ, CPP_OR_EQ, CPP_XOR_EQ,
    CPP_RSHIFT_EQ, CPP_LSHIFT_EQ, CPP_HASH, CPP_PASTE, CPP_OPEN_SQUARE, CPP_CLOSE_SQUARE, CPP_OPEN_BRACE,
    CPP_CLOSE_BRACE, CPP_SEMICOLON, CPP_ELLIPSIS, CPP_PLUS_PLUS, CPP_MINUS_MINUS, CPP_DEREF, CPP_DOT, CPP_SCOPE,
    CPP_DEREF_STAR, CPP_DOT_STAR, CPP_ATSIGN, CPP_NAME, CPP_AT_NAME, CPP_NUMBER, CPP_CHAR, CPP_WCHAR, CPP_CHAR16,
    CPP_CHAR32, CPP_UTF8CHAR, CPP_OTHER, CPP_STRING, CPP_WSTRING, CPP_STRING16, CPP_STRING32, CPP_UTF8STRING,
    CPP_OBJC_STRING, CPP_HEADER_NAME, CPP_CHAR_USERDEF, CPP_WCHAR_USERDEF, CPP_CHAR16_USERDEF, CPP_CHAR32_USERDEF,
    CPP_UTF8CHAR_USERDEF, CPP_STRING_USERDEF, CPP_WSTRING_USERDEF, CPP_STRING16_USERDEF, CPP_STRING32_USERDEF,
    CPP_UTF8STRING_USERDEF, CPP_COMMENT, CPP_MACRO_ARG, CPP_PRAGMA, CPP_PRAGMA_EOL, CPP_PADDING,
    CPP_TOKEN_KIND_COUNT
};
using cpp_token_kind = pp_token_kind;
static_assert(CPP_CHAR == 57 && CPP_OTHER == 62 && CPP_STRING == 63 && CPP_UTF8STRING == 67);
static_assert(CPP_TOKEN_KIND_COUNT == 85);

enum cpp_diagnostic_level : int {
    CPP_LEVEL_WARNING = 0,
    CPP_LEVEL_WARNING_SYSHDR = 1,  // shown even in system headers
    CPP_LEVEL_PEDWARN = 2,
    CPP_LEVEL_ERROR = 3,
    CPP_LEVEL_ICE = 4,
    CPP_LEVEL_INTERNAL = CPP_LEVEL_ICE,
    CPP_LEVEL_NOTE = 5,
    CPP_LEVEL_FATAL = 6,
};

// The numbers are part of the interface to the client.
enum cpp_warning_reason : int {
    CPP_WARN_NONE = 0,
    CPP_WARN_DEPRECATED = 1,
    CPP_WARN_COMMENTS = 2,
    CPP_WARN_TRIGRAPHS = 4,
    CPP_WARN_MULTICHAR = 5,
    CPP_WARN_TRADITIONAL = 6,
    CPP_WARN_LONG_LONG = 7,
    CPP_WARN_ENDIF_LABELS = 8,
    CPP_WARN_VARIADIC_MACROS = 10,
    CPP_WARN_BUILTIN_MACRO_REDEFINED = 11,
    CPP_WARN_UNDEF = 13,
    CPP_WARN_UNUSED_MACROS = 14,
    CPP_WARN_NAMED_OPERATORS = 15,
    CPP_WARN_NORMALIZE = 16,
    CPP_WARN_WARNING_DIRECTIVE = 18,
    CPP_WARN_LITERAL_SUFFIX = 19,
    CPP_WARN_SIZE_T_LITERALS = 20,
    CPP_WARN_DATE_TIME = 21,
    CPP_WARN_PEDANTIC = 22,
    CPP_WARN_C90_C99_COMPAT = 23,
    CPP_WARN_C11_C2X_COMPAT = 24,
    CPP_WARN_CXX11_COMPAT = 25,
    CPP_WARN_EXPANSION_TO_DEFINED = 27,
    CPP_WARN_BIDIRECTIONAL = 28,
    CPP_WARN_INVALID_UTF8 = 29,
    CPP_WARN_UNICODE = 30,  // Unicode escapes in identifiers treated as separate tokens
};

// Language codes: 18 is strict C++17; higher codes are C++20 and later.
inline constexpr int CPP_LANG_ISO_CXX17 = 18;

struct cpp_engine;

// The client's diagnostic hook: (engine, level, reason, location, translated
// message, arguments); true when the diagnostic was issued.
using cpp_diagnostic_hook = bool (*)(cpp_engine*, cpp_diagnostic_level, cpp_warning_reason, annotated_location*,
                                     const char* message, va_list* arguments);

// The options those readers use (set by language selection and option handling).
struct cpp_option_set {
    int lang;
    unsigned char is_cxx;
    unsigned char is_c99;
    unsigned char iso_strict;
    unsigned char pedantic;
    unsigned char delimited_escapes;
    unsigned char size_t_literals;
    unsigned char warn_traditional;
    signed char warn_c90_c99;  // -1 unset
    unsigned char dollars_in_names;
    unsigned char warn_dollars;  // cleared after its first warning
    unsigned char warn_multichar;
    unsigned char c11_name_chars;
    unsigned char xid_name_chars;
    const char* exec_charset;       // null: default
    const char* wide_exec_charset;  // null: default
    unsigned long char_precision;
    unsigned long int_precision;
    unsigned long wchar_precision;
    unsigned char unsigned_char;
    unsigned char unsigned_wchar;
    unsigned char unsigned_utf8_char;
    unsigned char big_endian;
    unsigned char track_expansion;  // 2 = full tracking
    unsigned char traditional;
};

// Previous code point of an identifier, its combining class and level 0-3.
struct normalization_state {
    std::uint32_t previous;
    unsigned char previous_class;
    unsigned char level;
};

// An identifier's node begins with its pool entry.
struct cpp_identifier_node {
    string_pool_entry entry;
};

struct cpp_source_file_record {
    const char* base_name;
    const char* path;  // empty: standard input
    const unsigned char* buffer;
    const unsigned char* buffer_start;
    mode_t mode;
    off_t size;  // replaced by the converted length after reading
    int descriptor;  // -1 when closed
    int saved_errno;
    bool buffer_valid;
};

// Process-wide counts that the engine adds to for every macro expansion.
struct macro_expansion_counters {
    unsigned long expansions;
    unsigned long expanded_tokens;
};
inline macro_expansion_counters macro_expansion_statistics{};

struct cpp_engine_internals;

// The fields of the engine record read by the diagnostics and the
// conversion code; the engine keeps the rest behind internals.
struct cpp_engine {
    cpp_diagnostic_hook on_diagnostic;  // must be set before any diagnostic
    line_map_set* line_maps;
    bool in_directive;
    bool skipping;  // a conditional group is being skipped
    location_t directive_location;
    pp_token* cur_token;
    token_run* cur_run;
    pp_token* cur_run_first;
    charset_converter* narrow_converter;
    charset_converter* utf8_converter;
    charset_converter* utf16_converter;
    charset_converter* utf32_converter;
    charset_converter* wide_converter;
    string_pool* identifiers;
    cpp_option_set options;
    cpp_engine_internals* internals;
};

inline cpp_option_set* cpp_reader_options(cpp_engine* engine) { return &engine->options; }
