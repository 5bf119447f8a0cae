// A set of byte values, one bit each.
#pragma once

#include <cstdint>

// Keeps membership for byte values 0 to 255 in four 64-bit words, so the set operations work on a
// whole word at a time.
struct byte_set {
    std::uint64_t words[4] = {0, 0, 0, 0};

    // The upper bits pick the word and the low six the bit: 97 is word 1, bit 33. The value must
    // be below 256, or the index leaves the array.
    bool contains(unsigned b) const { return (words[b >> 6] >> (b & 63)) & 1; }
    void add(unsigned b) { words[b >> 6] |= std::uint64_t{1} << (b & 63); }
    void remove(unsigned b) { words[b >> 6] &= ~(std::uint64_t{1} << (b & 63)); }
    void invert()
    {
        for (auto& w : words)
            w = ~w;
    }
    void intersect(const byte_set& other)
    {
        for (int i = 0; i < 4; ++i)
            words[i] &= other.words[i];
    }
    void unite(const byte_set& other)
    {
        for (int i = 0; i < 4; ++i)
            words[i] |= other.words[i];
    }
    void subtract(const byte_set& other)
    {
        for (int i = 0; i < 4; ++i)
            words[i] &= ~other.words[i];
    }
    bool empty() const { return !(words[0] | words[1] | words[2] | words[3]); }
};
