/*
 * Builds the word-byte table once, on the first call, under the C locale in force at that moment.
 */
#include "regex_engine.h"

#include <array>
#include <cctype>

const unsigned char* regex_word_table()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> bytes{};
        for (int c = 0; c < 256; ++c)
            bytes[c] = std::isalnum(c) || c == '_';
        return bytes;
    }();
    return table.data();
}
