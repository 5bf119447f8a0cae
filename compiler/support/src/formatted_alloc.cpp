#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int read_decimal(const char*& p)
{
    int value = 0;
    for (; is_digit(*p); ++p)
        value = value * 10 + (*p - '0');
    return value;
}

int star_or_digits(const char*& p, va_list& args)
{
    if (*p != '*')
        return read_decimal(p);
    ++p;
    int value = va_arg(args, int);
    return value < 0 ? -value : value;
}

enum class length_kind {
    none,
    long_int,
    long_long_int,
    long_double,
    size
};

// The length characters of the estimate are 'h', 'l' and 'L'; 'z', 'j', 't'
// and 'q' are skipped too so that their arguments are read with their real
// types. Neither changes the estimate.
length_kind skip_length(const char*& p)
{
    length_kind kind = length_kind::none;
    for (;; ++p) {
        switch (*p) {
        case 'h':
            break;
        case 'l':
            kind = kind == length_kind::long_int ? length_kind::long_long_int : length_kind::long_int;
            break;
        case 'q':
            kind = length_kind::long_long_int;
            break;
        case 'L':
            kind = length_kind::long_double;
            break;
        case 'z':
        case 'j':
        case 't':
            kind = length_kind::size;
            break;
        default:
            return kind;
        }
    }
}

void skip_integer(length_kind kind, va_list& args)
{
    switch (kind) {
    case length_kind::long_int:
        (void)va_arg(args, long);
        break;
    case length_kind::long_long_int:
        (void)va_arg(args, long long);
        break;
    case length_kind::size:
        (void)va_arg(args, std::size_t);
        break;
    default:
        (void)va_arg(args, int);
        break;
    }
}

void skip_floating(length_kind kind, va_list& args)
{
    if (kind == length_kind::long_double)
        (void)va_arg(args, long double);
    else
        (void)va_arg(args, double);
}

}  // namespace

int formatted_length_estimate(const char* format, va_list caller_args)
{
    va_list args;
    va_copy(args, caller_args);
    long total = static_cast<long>(std::strlen(format)) + 1;
    for (const char* p = format; *p != '\0';) {
        if (*p++ != '%')
            continue;
        while (is_flag(*p))
            ++p;
        total += star_or_digits(p, args);
        if (*p == '.') {
            ++p;
            total += star_or_digits(p, args);
        }
        length_kind kind = skip_length(p);
        total += 30;
        char conversion = *p;
        if (conversion == '\0')
            break;
        ++p;
        switch (conversion) {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
        case 'c':
            skip_integer(kind, args);
            break;
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            skip_floating(kind, args);
            total += 307;
            break;
        case 'F':
        case 'a':
        case 'A':
            // Estimated as taking nothing, but the argument is still stepped over.
            skip_floating(kind, args);
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            total += text != nullptr ? static_cast<long>(std::strlen(text)) : 6;
            break;
        }
        case 'p':
        case 'n':
            (void)va_arg(args, void*);
            break;
        default:
            break;
        }
    }
    va_end(args);
    return static_cast<int>(total);
}

// The block is sized by the estimate, but the text is written with vsnprintf
// and the block grows when the estimate was short, so it never overflows.
char* vasprintf_or_exit(const char* format, va_list caller_args)
{
    va_list args;
    va_copy(args, caller_args);
    int estimate = formatted_length_estimate(format, args);
    std::size_t size = estimate > 0 ? static_cast<std::size_t>(estimate) : 1;
    char* text = static_cast<char*>(malloc_or_exit(size));
    va_list attempt;
    va_copy(attempt, args);
    int length = std::vsnprintf(text, size, format, attempt);
    va_end(attempt);
    if (length < 0) {
        text[0] = '\0';
    } else if (static_cast<std::size_t>(length) >= size) {
        size = static_cast<std::size_t>(length) + 1;
        text = static_cast<char*>(realloc_or_exit(text, size));
        std::vsnprintf(text, size, format, args);
    }
    va_end(args);
    return text;
}

char* asprintf_or_exit(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char* text = vasprintf_or_exit(format, args);
    va_end(args);
    return text;
}
