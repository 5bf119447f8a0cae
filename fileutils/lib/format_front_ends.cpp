#include "fileutils/format.h"

#include "fileutils/checked_alloc.h"
#include "fileutils/diag.h"
#include "stream_internals.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t largest_int_result = INT_MAX;

// A null string argument is shown as by the engine.
const char* string_arg(va_list& args)
{
    const char* s = va_arg(args, const char*);
    return s ? s : "(NULL)";
}

// The number of "%s" directives when the format holds nothing else, else -1.
long count_string_directives(const char* format)
{
    long count = 0;
    for (const char* p = format; *p; p += 2) {
        if (p[0] != '%' || p[1] != 's')
            return -1;
        ++count;
    }
    return count;
}

}  // namespace

int format_alloc(char** result, const char* format, va_list args)
{
    size_t length = 0;
    char* text = format_to_buffer(nullptr, &length, format, args);
    if (!text)
        return -1;
    if (length > largest_int_result) {
        free(text);
        errno = EOVERFLOW;
        return -1;
    }
    *result = text;
    return static_cast<int>(length);
}

char* concat_args_alloc(size_t count, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t n = strlen(string_arg(measure));
        if (__builtin_add_overflow(total, n, &total))
            total = SIZE_MAX;
    }
    va_end(measure);
    if (total > largest_int_result) {
        errno = EOVERFLOW;
        return nullptr;
    }
    char* result = static_cast<char*>(alloc_or_die(total + 1));
    char* p = result;
    va_list copy;
    va_copy(copy, args);
    for (size_t i = 0; i < count; ++i) {
        const char* s = string_arg(copy);
        size_t n = strlen(s);
        memcpy(p, s, n);
        p += n;
    }
    va_end(copy);
    *p = '\0';
    return result;
}

char* format_alloc_or_die(const char* format, va_list args)
{
    long strings = count_string_directives(format);
    if (strings >= 0)
        return concat_args_alloc(static_cast<size_t>(strings), args);
    char* result;
    if (format_alloc(&result, format, args) < 0) {
        if (errno == ENOMEM)
            die_memory_exhausted();
        return nullptr;
    }
    return result;
}

int stream_vprintf(FILE* stream, const char* format, va_list args)
{
    char buffer[2000];
    size_t length = sizeof buffer;
    char* text = format_to_buffer(buffer, &length, format, args);
    if (!text) {
        stream_set_error(stream);
        return -1;
    }
    size_t written = fwrite(text, 1, length, stream);
    if (text != buffer)
        free_keep_errno(text);
    if (written < length)
        return -1;
    if (length > largest_int_result) {
        errno = EOVERFLOW;
        stream_set_error(stream);
        return -1;
    }
    return static_cast<int>(length);
}

int stream_printf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = stream_vprintf(stream, format, args);
    va_end(args);
    return result;
}
