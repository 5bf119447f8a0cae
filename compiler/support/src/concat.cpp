/*
 * Joins a variable number of C strings into new memory, a given buffer or a shared one. Argument
 * lists must end with a null `const char*`, which stops both the measuring and the copying pass; a
 * null first argument gives an empty string.
 */
#include "support/concat.h"

#include "support/alloc_or_exit.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Must point to a large enough buffer before `concat_to_shared_buffer` is called.
char* concat_shared_target = nullptr;

namespace {

std::size_t total_length(const char* first, va_list args)
{
    std::size_t total = 0;
    for (const char* part = first; part != nullptr; part = va_arg(args, const char*))
        total += std::strlen(part);
    return total;
}

char* copy_parts(char* destination, const char* first, va_list args)
{
    char* end = destination;
    for (const char* part = first; part != nullptr; part = va_arg(args, const char*)) {
        std::size_t length = std::strlen(part);
        std::memcpy(end, part, length);
        end += length;
    }
    *end = '\0';
    return destination;
}

char* join(const char* first, va_list args)
{
    va_list lengths;
    // Measuring uses up its argument list, so it walks a copy and leaves `args` at the start for
    // the copying pass.
    va_copy(lengths, args);
    std::size_t length = total_length(first, lengths);
    va_end(lengths);
    return copy_parts(static_cast<char*>(malloc_or_exit(length + 1)), first, args);
}

}  // namespace

char* concat_strings(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    char* result = join(first, args);
    va_end(args);
    return result;
}

char* concat_strings_replacing(char* old_text, const char* first, ...)
{
    va_list args;
    va_start(args, first);
    char* result = join(first, args);
    va_end(args);
    // Freed only after the join, so the parts may point into the old text.
    std::free(old_text);
    return result;
}

std::size_t concat_total_length(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    std::size_t total = total_length(first, args);
    va_end(args);
    return total;
}

char* concat_to_buffer(char* destination, const char* first, ...)
{
    va_list args;
    va_start(args, first);
    // The destination needs room for the total length plus one byte for the terminator.
    copy_parts(destination, first, args);
    va_end(args);
    return destination;
}

char* concat_to_shared_buffer(const char* first, ...)
{
    va_list args;
    va_start(args, first);
    copy_parts(concat_shared_target, first, args);
    va_end(args);
    return concat_shared_target;
}
