// Directive lines: the directive table and what a client runs through it
// (definitions, undefinitions and assertions given as text), and the
// accessors of the client's hooks and the execution character sets.
#pragma once

#include "preprocessor/engine.h"

#include <cstdint>

// Where a directive comes from: traditional C, C89, C2X / C++23, an extension.
enum directive_origin : unsigned char {
    ORIGIN_KANDR = 0,
    ORIGIN_C89 = 1,
    ORIGIN_C2X = 2,
    ORIGIN_EXTENSION = 3,
};

enum directive_flag : unsigned char {
    DIR_COND = 0x01,             // runs even in a skipped group
    DIR_IF_COND = 0x02,          // opens a conditional; keeps include-guard detection going
    DIR_INCLUDE = 0x04,          // the operand is a header name
    DIR_IN_PREPROCESSED = 0x08,  // also run in preprocessed input when the "#" is not indented
    DIR_EXPAND = 0x10,           // operands are macro-expanded in traditional mode
    DIR_DEPRECATED = 0x20,
    DIR_ELIFDEF = 0x40,  // unknown when elifdef is off in a strict mode
};

// The rows of the directive table; the order is fixed.
enum directive_row : unsigned {
    ROW_DEFINE,
    ROW_INCLUDE,
    ROW_ENDIF,
    ROW_IFDEF,
    ROW_IF,
    ROW_ELSE,
    ROW_IFNDEF,
    ROW_UNDEF,
    ROW_LINE,
    ROW_ELIF,
    ROW_ELIFDEF,
    ROW_ELIFNDEF,
    ROW_ERROR,
    ROW_PRAGMA,
    ROW_WARNING,
    ROW_INCLUDE_NEXT,
    ROW_IDENT,
    ROW_IMPORT,
    ROW_ASSERT,
    ROW_UNASSERT,
    ROW_SCCS,
    DIRECTIVE_NAME_COUNT,
    ROW_LINEMARKER = DIRECTIVE_NAME_COUNT,  // "# 33 "file"": no name of its own
    DIRECTIVE_ROW_COUNT
};

using directive_handler = void (*)(cpp_engine*);

struct directive_entry {
    directive_handler handler;
    const char* name;
    std::uint16_t length;
    unsigned char origin;  // directive_origin
    unsigned char flags;   // directive_flag bits
};

const directive_entry* cpp_directive_row(unsigned row);

// "NAME" defines NAME as 1, "NAME=VALUE" as VALUE.
void cpp_define_macro(cpp_engine* engine, const char* text);
// The same; the macro is never reported unused.
void cpp_define_macro_quiet(cpp_engine* engine, const char* text);
void cpp_define_printf(cpp_engine* engine, const char* format, ...) __attribute__((format(printf, 2, 3)));
void cpp_define_printf_quiet(cpp_engine* engine, const char* format, ...) __attribute__((format(printf, 2, 3)));
void cpp_undefine_macro(cpp_engine* engine, const char* name);
// "pred=answer" or "pred(answer)".
void cpp_assert_text(cpp_engine* engine, const char* text);
void cpp_unassert_text(cpp_engine* engine, const char* text);

// The tokens of the current line up to ">" as one header name (heap text).
char* cpp_join_angle_header(cpp_engine* engine);

cpp_callback_set* cpp_get_callback_set(cpp_engine* engine);
void cpp_set_callback_set(cpp_engine* engine, const cpp_callback_set* hooks);
const char* cpp_narrow_charset_name(cpp_engine* engine);
const char* cpp_wide_charset_name(cpp_engine* engine);
