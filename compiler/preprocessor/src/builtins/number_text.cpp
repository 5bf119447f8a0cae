/*
 * Formats a number as decimal text in pool memory; 21 bytes would hold even 20 digits and the NUL.
 */
#include "builtins/builtin_texts.h"

#include "preprocessor/pool_storage.h"

#include <cstdio>

namespace {

constexpr std::size_t NUMBER_ROOM = 21;

}  // namespace

const unsigned char* builtin_number_text(cpp_engine* engine, unsigned number)
{
    unsigned char* text = cpp_unaligned_alloc(engine, NUMBER_ROOM);
    std::snprintf(reinterpret_cast<char*>(text), NUMBER_ROOM, "%u", number);
    return text;
}
