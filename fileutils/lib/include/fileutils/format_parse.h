// Parsing of printf formats and fetching of their arguments by type.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Types of equal size are still kept apart, because va_arg must name the promoted type of the
// argument: a short arrives as int.
enum format_arg_type : int {
    FA_NONE = 0,
    FA_SCHAR,
    FA_UCHAR,
    FA_SHORT,
    FA_USHORT,
    FA_INT,
    FA_UINT,
    FA_LONG,
    FA_ULONG,
    FA_LONGLONG,
    FA_ULONGLONG,
    FA_INT8,
    FA_UINT8,
    FA_INT16,
    FA_UINT16,
    FA_INT32,
    FA_UINT32,
    FA_INT64,
    FA_UINT64,
    FA_INT_FAST8,
    FA_UINT_FAST8,
    FA_INT_FAST16,
    FA_UINT_FAST16,
    FA_INT_FAST32,
    FA_UINT_FAST32,
    FA_INT_FAST64,
    FA_UINT_FAST64,
    FA_DOUBLE,
    FA_LONGDOUBLE,
    FA_CHAR,
    FA_WIDE_CHAR,
    FA_STRING,
    FA_WIDE_STRING,
    FA_POINTER,
    FA_COUNT_SCHAR,
    FA_COUNT_SHORT,
    FA_COUNT_INT,
    FA_COUNT_LONG,
    FA_COUNT_LONGLONG,
    FA_COUNT_INT8,
    FA_COUNT_INT16,
    FA_COUNT_INT32,
    FA_COUNT_INT64,
    FA_COUNT_INT_FAST8,
    FA_COUNT_INT_FAST16,
    FA_COUNT_INT_FAST32,
    FA_COUNT_INT_FAST64,
};

// The type decides which union member may be read; the union itself does not record it.
struct format_arg {
    format_arg_type type;
    union {
        long long integer;
        unsigned long long unsigned_integer;
        double floating;
        long double long_floating;
        const char* string;
        const wchar_t* wide_string;
        void* pointer;
    } value;
};

// One bit each, so that a directive can combine them: FF_LEFT | FF_SIGN is 6.
enum format_flag : unsigned {
    FF_GROUP = 1,
    FF_LEFT = 2,
    FF_SIGN = 4,
    FF_SPACE = 8,
    FF_ALTERNATE = 16,
    FF_ZERO = 32,
};

// The largest size_t cannot be an index into a list, so the argument positions below can use it
// for "none".
constexpr size_t format_no_arg = SIZE_MAX;

// Arguments are given as positions, not values, since a format like "%2$s %1$s" takes them in
// another order than a va_list yields them.
struct format_directive {
    const char* start;
    const char* end;
    unsigned flags;
    const char* width_start;
    const char* width_end;
    size_t width_arg;
    const char* precision_start;
    const char* precision_end;
    size_t precision_arg;
    char conversion;
    size_t value_arg;
};

// While list points at inline_list, a plain copy of the struct would still point into the
// original.
struct format_directives {
    size_t count;
    format_directive* list;
    size_t longest_width;
    size_t longest_precision;
    format_directive inline_list[7];
};

struct format_args {
    size_t count;
    format_arg* list;
    format_arg inline_list[7];
};

// 0, or -1 with errno EINVAL (bad format) or ENOMEM. On success the caller
// releases both with format_parse_release.
int format_parse(const char* format, format_directives* directives, format_args* args);
void format_parse_release(format_directives* directives, format_args* args);

// 0, or -1 (errno EINVAL) when a position has no type.
int format_fetch_args(va_list args, format_args* list);
