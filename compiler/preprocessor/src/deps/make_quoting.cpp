// Names as make reads them, and writing them into wrapped rule lines.

#include "deps_internal.h"

#include <cstring>

namespace {

// Reused by every call for the whole process.
char* quote_buffer;
std::size_t quote_size;

// Appends the text; a blank or tab gets one backslash more than the run of
// backslashes before it, "#" one backslash, and "$" is doubled.
std::size_t append_quoted(std::size_t used, const char* text)
{
    std::size_t backslashes = 0;
    for (const char* p = text; *p; ++p) {
        while (quote_size - used < 4 + backslashes) {
            quote_size = quote_size * 2 + 32;
            quote_buffer = static_cast<char*>(realloc_or_exit(quote_buffer, quote_size));
        }
        switch (*p) {
        case '\\':
            ++backslashes;
            break;
        case ' ':
        case '\t':
            for (std::size_t i = 0; i <= backslashes; ++i)
                quote_buffer[used++] = '\\';
            break;
        case '#':
            quote_buffer[used++] = '\\';
            break;
        case '$':
            quote_buffer[used++] = '$';
            break;
        default:
            break;
        }
        if (*p != '\\')
            backslashes = 0;
        quote_buffer[used++] = *p;
    }
    return used;
}

}  // namespace

const char* quote_for_make(const char* name, const char* tail)
{
    if (!quote_buffer) {
        quote_size = 32;
        quote_buffer = static_cast<char*>(malloc_or_exit(quote_size));
    }
    std::size_t used = append_quoted(0, name);
    if (tail)
        used = append_quoted(used, tail);
    quote_buffer[used] = '\0';
    return quote_buffer;
}

unsigned write_wrapped_name(const char* name, std::FILE* stream, unsigned column, unsigned wrap_column, bool quote,
                            const char* tail)
{
    if (quote)
        name = quote_for_make(name, tail);
    const std::size_t size = std::strlen(name);
    if (column) {
        if (wrap_column && column + size > wrap_column) {
            std::fputs(" \\\n", stream);
            column = 0;
        }
        std::fputc(' ', stream);
        ++column;
    }
    std::fputs(name, stream);
    return unsigned(column + size);
}
