/*
 * Gathers bytes in a chain of pool buffers and gives them back in order. Appending fills the last
 * buffer before chaining another, and the copy walks the chain from its first buffer. Reading back
 * starts at the write position of that moment, so begin_reading has to come before the append of
 * the characters to be read.
 */
#include "lexer/raw_text_accumulator.h"

#include "preprocessor/pool_storage.h"

#include <cstring>

void raw_text_accumulator::append(cpp_engine* engine, const unsigned char* text, std::size_t length)
{
    if (!last) {
        first = last = cpp_get_pool_buffer(engine, length);
    } else if (length > pool_buffer_room(last)) {
        // The piece is split at the buffer's end: with room for 10 and a length of 25, 10 bytes go
        // here and 15 open the next buffer.
        const std::size_t room = pool_buffer_room(last);
        std::memcpy(last->cur, text, room);
        last->cur += room;
        text += room;
        length -= room;
        total += room;
        last = cpp_append_pool_buffer(engine, last, length);
    }
    std::memcpy(last->cur, text, length);
    last->cur += length;
    total += length;
}

// The restored characters read back are at most a trigraph, a space and a
// newline; they must stay in one buffer.
constexpr std::size_t restored_room = 8;

void raw_text_accumulator::begin_reading(cpp_engine* engine)
{
    if (!last)
        first = last = cpp_get_pool_buffer(engine, restored_room);
    else if (pool_buffer_room(last) < restored_room)
        last = cpp_append_pool_buffer(engine, last, restored_room);
    read_position = last->cur;
}

unsigned char raw_text_accumulator::read_char()
{
    const unsigned char c = *read_position++;
    // Catching up with the write position ends reading, which is what turns reading() false.
    if (read_position == last->cur)
        read_position = nullptr;
    return c;
}

unsigned char* raw_text_accumulator::copy_to(unsigned char* dest) const
{
    for (const pool_buffer* buffer = first; buffer; buffer = buffer->next) {
        const std::size_t length = static_cast<std::size_t>(buffer->cur - buffer->base);
        std::memcpy(dest, buffer->base, length);
        dest += length;
    }
    return dest;
}

void raw_text_accumulator::release(cpp_engine* engine)
{
    if (first)
        cpp_release_pool_buffers(engine, first);
    first = last = nullptr;
    read_position = nullptr;
    total = 0;
}
