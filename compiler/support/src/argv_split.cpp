/*
 * Converts between a command line held as text and a null-terminated vector of separately
 * allocated strings. `argv_split` strips quotes and backslashes, and `write_argv_quoted` adds
 * backslashes so that its output splits back into the same arguments. Vectors made here own their
 * strings and are released with `argv_free`.
 */
#include "support/argv.h"

#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

bool is_argv_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

const char* skip_spaces(const char* p)
{
    while (is_argv_space(*p))
        ++p;
    return p;
}

// Copies one argument into buffer (terminated); returns where it ended.
const char* collect_argument(const char* p, char* buffer)
{
    bool backslash = false;
    bool single_quote = false;
    bool double_quote = false;
    char* out = buffer;
    for (; *p != '\0'; ++p) {
        char c = *p;
        if (is_argv_space(c) && !backslash && !single_quote && !double_quote)
            break;
        // Tested before the quote states, so a backslash works inside either kind of quote: 'a\'b'
        // yields a'b. A backslash at the very end of the text is dropped, and an unclosed quote
        // simply runs to the end.
        if (backslash) {
            *out++ = c;
            backslash = false;
        } else if (c == '\\') {
            backslash = true;
        } else if (single_quote) {
            if (c == '\'')
                single_quote = false;
            else
                *out++ = c;
        } else if (double_quote) {
            if (c == '"')
                double_quote = false;
            else
                *out++ = c;
        } else if (c == '\'') {
            single_quote = true;
        } else if (c == '"') {
            double_quote = true;
        } else {
            *out++ = c;
        }
    }
    *out = '\0';
    return p;
}

}  // namespace

char** argv_split(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // Large enough for any argument, since each input byte yields at most one output byte.
    char* buffer = static_cast<char*>(malloc_or_exit(std::strlen(text) + 1));
    int slots = 8;
    int count = 0;
    char** vector = static_cast<char**>(malloc_or_exit(slots * sizeof(char*)));
    const char* p = text;
    // The body runs before the test, so empty or blank text yields one empty argument rather than
    // an empty vector.
    do {
        p = skip_spaces(p);
        p = collect_argument(p, buffer);
        // Keeps a slot for the terminator: with 8 slots, the eighth argument triggers growth to 16
        // before it is stored at 7 and the null at 8.
        if (count >= slots - 1) {
            slots *= 2;
            vector = static_cast<char**>(realloc_or_exit(vector, slots * sizeof(char*)));
        }
        vector[count++] = strdup_or_exit(buffer);
        vector[count] = nullptr;
        // Without this, trailing spaces would add an empty argument at the end.
        p = skip_spaces(p);
    } while (*p != '\0');
    std::free(buffer);
    return vector;
}

char** argv_duplicate(const char* const* vector)
{
    if (vector == nullptr)
        return nullptr;
    int count = argv_count(vector);
    char** copy = static_cast<char**>(malloc_or_exit((count + 1) * sizeof(char*)));
    for (int i = 0; i < count; ++i)
        copy[i] = strdup_or_exit(vector[i]);
    copy[count] = nullptr;
    return copy;
}

void argv_free(char** vector)
{
    if (vector == nullptr)
        return;
    for (char** p = vector; *p != nullptr; ++p)
        std::free(*p);
    std::free(vector);
}

int argv_count(const char* const* vector)
{
    int count = 0;
    if (vector != nullptr)
        while (vector[count] != nullptr)
            ++count;
    return count;
}

int write_argv_quoted(const char* const* vector, std::FILE* stream)
{
    if (stream == nullptr)
        return 1;
    for (; *vector != nullptr; ++vector) {
        const char* argument = *vector;
        // A bare empty line would be skipped as white space when read back, so an empty argument
        // is written as a pair of quotes.
        if (*argument == '\0' && std::fputs("\"\"", stream) == EOF)
            return 1;
        for (const char* p = argument; *p != '\0'; ++p) {
            bool escape = is_argv_space(*p) || *p == '\\' || *p == '\'' || *p == '"';
            if (escape && std::fputc('\\', stream) == EOF)
                return 1;
            if (std::fputc(*p, stream) == EOF)
                return 1;
        }
        if (std::fputc('\n', stream) == EOF)
            return 1;
    }
    return 0;
}
