// The text of a string literal operand of "_Pragma" and of the macro
// pragmas.

#include "pragmas/pragmas.h"

#include "support/alloc_or_exit.h"

char* destringize(const pp_token* string, bool add_newline, std::size_t* length)
{
    const unsigned char* text = string->value.literal.text;
    const unsigned char* limit = text + string->value.literal.length - 1;  // the closing quote
    while (text < limit && *text != '"')
        ++text;  // the prefix of a wide or Unicode string
    ++text;      // the opening quote
    char* result = static_cast<char*>(malloc_or_exit(static_cast<std::size_t>(limit - text) + 2));
    char* out = result;
    for (; text < limit; ++text) {
        if (*text == '\\' && text + 1 < limit && (text[1] == '\\' || text[1] == '"'))
            ++text;
        *out++ = static_cast<char>(*text);
    }
    if (add_newline)
        *out++ = '\n';
    *out = '\0';
    if (length != nullptr)
        *length = static_cast<std::size_t>(out - result);
    return result;
}
