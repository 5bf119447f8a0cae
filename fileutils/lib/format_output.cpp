#include "fileutils/format.h"

#include <cstdio>
#include <cstdlib>

int stream_vprintf(FILE *stream, const char *format, va_list args)
{
    return vfprintf(stream, format, args);
}

int stream_printf(FILE *stream, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int result = stream_vprintf(stream, format, args);
    va_end(args);
    return result;
}

char *format_alloc_or_die(const char *format, va_list args)
{
    char *result;
    if (vasprintf(&result, format, args) < 0)
        return nullptr;
    return result;
}
