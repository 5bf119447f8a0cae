/*
 * Escapes text for a string literal, adding neither quotes nor a NUL; the destination needs up to
 * 2 * length bytes.
 */
#include "builtins/builtins.h"

unsigned char* quote_string_chars(unsigned char* destination, const unsigned char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c == '\\' || c == '"') {
            *destination++ = '\\';
            *destination++ = c;
        } else if (c == '\n') {
            *destination++ = '\\';
            *destination++ = 'n';
        } else {
            *destination++ = c;
        }
    }
    return destination;
}
