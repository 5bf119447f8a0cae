// The text of a raw string whose spelling had to be rebuilt: pieces of
// source and restored characters, in pool buffers chained from first.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>

struct raw_text_accumulator {
    pool_buffer* first = nullptr;
    pool_buffer* last = nullptr;
    const unsigned char* read_position = nullptr;  // set: characters just appended are read first
    std::size_t total = 0;

    void append(cpp_engine* engine, const unsigned char* text, std::size_t length);
    void begin_reading(cpp_engine* engine);
    bool reading() const { return read_position != nullptr; }
    unsigned char read_char();
    // Copies the pieces in order to dest; returns the end.
    unsigned char* copy_to(unsigned char* dest) const;
    void release(cpp_engine* engine);
};
