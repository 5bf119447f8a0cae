#include "preprocessor/ident_node.h"
#include "preprocessor/token_spelling.h"

#include "diagnostics/internal_error.h"

#include <cstring>

int utf8_to_ucn(unsigned char* buffer, const unsigned char* text)
{
    static const char hex_digits[] = "0123456789abcdef";
    const unsigned char first = *text;
    int length = 0;
    while (length < 8 && (first & (0x80u >> length)))
        ++length;
    // Identifiers may hold the long forms of values above U+10FFFF.
    TOV_INTERNAL_CHECK(length >= 2 && length <= 6);
    std::uint32_t value = first & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char byte = text[i];
        TOV_INTERNAL_CHECK((byte & 0xC0u) == 0x80u);
        value = (value << 6) | (byte & 0x3Fu);
    }
    *buffer++ = '\\';
    *buffer++ = 'U';
    for (int shift = 28; shift >= 0; shift -= 4)
        *buffer++ = static_cast<unsigned char>(hex_digits[(value >> shift) & 0xFu]);
    return length;
}

unsigned char* cpp_spell_identifier_ucns(unsigned char* buffer, const ident_node* node)
{
    const unsigned char* name = node->entry.text;
    const std::size_t length = node->entry.length;
    for (std::size_t i = 0; i < length;) {
        if (name[i] & 0x80u) {
            i += static_cast<std::size_t>(utf8_to_ucn(buffer, name + i));
            buffer += 10;
        } else {
            *buffer++ = name[i++];
        }
    }
    return buffer;
}
