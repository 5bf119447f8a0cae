// What the diagnostics and the character-set, converted-source and line-map
// code read of the preprocessor engine: token kinds, diagnostic levels and
// warning reasons, the options and the fields of the engine record that they
// use, the per-file record, identifier nodes, normalization state and the
// macro-expansion counters. The engine owns all of it.
#pragma once

#include "containers/string_pool.h"

#include <cstdarg>
#include <cstdint>
#include <sys/types.h>

typedef unsigned int location_t;

struct line_map_set;
class annotated_location;
struct charset_converter;
struct pp_token;
struct token_run;

// Numbered in the order of the engine's token-name table.
enum pp_token_kind : unsigned char {
    CPP_EQ,
    CPP_NOT,
    CPP_GREATER,
    CPP_LESS,
    CPP_PLUS,
    CPP_MINUS,
    CPP_MULT,
    CPP_DIV,
    CPP_MOD,
    CPP_AND,
    CPP_OR,
    CPP_XOR,
    CPP_RSHIFT,
    CPP_LSHIFT,
    CPP_COMPL,
    CPP_AND_AND,
    CPP_OR_OR,
    CPP_QUERY,
    CPP_COLON,
    CPP_COMMA,
    CPP_OPEN_PAREN,
    CPP_CLOSE_PAREN,
    CPP_EOF,
    CPP_EQ_EQ,
    CPP_NOT_EQ,
    CPP_GREATER_EQ,
    CPP_LESS_EQ,
    CPP_SPACESHIP,
    CPP_PLUS_EQ,
    CPP_MINUS_EQ,
    CPP_MULT_EQ,
    CPP_DIV_EQ,
    CPP_MOD_EQ,
    CPP_AND_EQ,
    CPP_OR_EQ,
    CPP_XOR_EQ,
    CPP_RSHIFT_EQ,
    CPP_LSHIFT_EQ,
    CPP_HASH,
    CPP_PASTE,
    CPP_OPEN_SQUARE,
    CPP_CLOSE_SQUARE,
    CPP_OPEN_BRACE,
    CPP_CLOSE_BRACE,
    CPP_SEMICOLON,
    CPP_ELLIPSIS,
    CPP_PLUS_PLUS,
    CPP_MINUS_MINUS,
    CPP_DEREF,
    CPP_DOT,
    CPP_SCOPE,
    CPP_DEREF_STAR,
    CPP_DOT_STAR,
    CPP_ATSIGN,
    CPP_NAME,
    CPP_AT_NAME,
    CPP_NUMBER,
    CPP_CHAR,
    CPP_WCHAR,
    CPP_CHAR16,
    CPP_CHAR32,
    CPP_UTF8CHAR,
    CPP_OTHER,
    CPP_STRING,
    CPP_WSTRING,
    CPP_STRING16,
    CPP_STRING32,
    CPP_UTF8STRING,
    CPP_OBJC_STRING,
    CPP_HEADER_NAME,
    CPP_CHAR_USERDEF,
    CPP_WCHAR_USERDEF,
    CPP_CHAR16_USERDEF,
    CPP_CHAR32_USERDEF,
    CPP_UTF8CHAR_USERDEF,
    CPP_STRING_USERDEF,
    CPP_WSTRING_USERDEF,
    CPP_STRING16_USERDEF,
    CPP_STRING32_USERDEF,
    CPP_UTF8STRING_USERDEF,
    CPP_COMMENT,
    CPP_MACRO_ARG,
    CPP_PRAGMA,
    CPP_PRAGMA_EOL,
    CPP_PADDING,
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

// The engine's options, in its order. The diagnostics read the language
// code and flags, the character sets and precisions, the warning switches
// about escapes, identifiers and "$", and track_expansion (2 = full).
struct cpp_option_set {
    int lang;                               // the selected language code
    unsigned char is_cxx;                   // C++
    unsigned char line_comments;            // "//" comments accepted
    unsigned char is_objc;                  // Objective-C: "@" tokens, "__OBJC__"
    unsigned char drop_comments;            // comments are not kept as tokens
    unsigned char drop_comments_in_macros;  // comments in macro bodies are not kept
    unsigned char trigraphs;                // trigraphs are replaced
    unsigned char digraphs;                 // digraphs are recognised
    unsigned char ext_numbers;              // "p+"/"p-" exponents continue numbers
    unsigned char unicode_literals;         // u, U and u8 string prefixes
    unsigned char u8_char_literals;         // u8 character literals
    unsigned char raw_strings;              // raw string literals
    unsigned char list_includes;            // print included file names; report missing guards at wrap-up
    unsigned char warn_deprecated;
    unsigned char warn_nested_comment;  // "/*" within a comment, multi-line "//" comment
    unsigned char warn_date_time;       // use of date and time built-ins
    unsigned char warn_missing_dirs;
    unsigned char warn_trigraphs;  // 2 means: decided by cpp_after_options
    unsigned char warn_multichar;
    unsigned char warn_traditional;
    unsigned char warn_long_long;
    unsigned char warn_endif_text;  // text after "#else"/"#endif"
    unsigned char warn_sign_change;
    unsigned char warn_variadic;
    unsigned char warn_builtin_redefined;
    unsigned char fallthrough_level;  // 0 off, 1-5 which comments count as fall-through markers
    unsigned char use_name_maps;      // header name maps
    unsigned char dollars_in_names;   // "$" is an identifier character
    unsigned char ucn_identifiers;    // universal character names and UTF-8 in identifiers
    unsigned char warn_dollars;
    unsigned char warn_undefined_in_if;
    unsigned char warn_defined_in_expansion;
    unsigned char warn_unused_macro;  // warn at wrap-up about unused macros
    unsigned char is_c99;
    unsigned char iso_strict;  // a strict ISO mode was selected
    unsigned char pedantic;
    unsigned char preprocessed_input;  // input is already preprocessed
    unsigned char debug_dump;
    unsigned char track_expansion;  // macro location tracking: 0 none, 1 expansion points, 2 full
    unsigned char named_operators;  // C++ alternative operator words
    unsigned char warn_named_operators;
    unsigned char traditional;       // traditional preprocessing
    unsigned char literal_suffixes;  // user-defined literal suffixes
    unsigned char warn_suffix_space;
    unsigned char ext_number_suffixes;
    unsigned char c11_name_chars;  // identifier characters of C11
    unsigned char xid_name_chars;  // identifier characters by XID_Start/XID_Continue
    unsigned char binary_literals;
    unsigned char digit_separators;  // "'" between digits
    unsigned char decimal_float_literals;
    unsigned char va_opt;             // "__VA_OPT__" available
    unsigned char scope_token;        // "::" is one token
    unsigned char elifdef;            // the directives "elifdef" and "elifndef"
    unsigned char warning_directive;  // the "warning" directive is standard
    unsigned char module_directives;  // C++ module directives are tokenized
    unsigned char size_suffix;        // size_t literal suffixes (the C++23 rules)
    unsigned char delimited_escapes;  // delimited escape sequences (C++23)
    unsigned char true_false_in_if;   // "true"/"false" in "#if"
    const char* exec_charset;         // execution character set
    const char* wide_exec_charset;    // wide execution character set
    const char* input_charset;        // input character set
    int normalization_level;          // least normalisation not warned about
    unsigned char warn_bad_pch;
    unsigned char restore_pch_deps;
    signed char warn_c90_c99;  // -1 unset
    signed char warn_c11_c2x;  // -1 unset
    unsigned char warn_cxx11_compat;
    unsigned char warn_cxx20_compat;
    unsigned char bidi_level;     // bidirectional-character checks: bit 0 unpaired, bit 1 any, bit 2 also UCN-spelled
    unsigned char warn_bad_utf8;  // 1 warn, 2 pedantic error
    unsigned char warn_unicode;
    unsigned char input_charset_given;
    int deps_style;  // dependency output settings
    unsigned char deps_missing_files;
    unsigned char deps_phony_targets;
    unsigned char deps_modules;
    unsigned char deps_skip_main;
    unsigned char deps_need_output;
    std::uint64_t precision;  // target arithmetic widths in bits
    std::uint64_t char_precision;
    std::uint64_t int_precision;
    std::uint64_t wchar_precision;
    unsigned char unsigned_char;  // target character signedness, byte order
    unsigned char unsigned_wchar;
    unsigned char unsigned_utf8_char;
    unsigned char big_endian;
    unsigned char stdc_zero_in_system_headers;
    unsigned char directives_only;  // directives-only processing
    unsigned char canonical_system_headers;
    unsigned int max_include_depth;
    unsigned char
        main_search;  // where the main file is looked up: 2 the quote chain, 3 the bracket chain, any other value no chain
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
    off_t size;      // replaced by the converted length after reading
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
    unsigned char in_directive;  // directive mode: 0 none, 1 a directive line, 2 the include family
    bool skipping;               // a conditional group is being skipped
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
