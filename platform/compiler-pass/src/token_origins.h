// Where each token of the preprocessed text came from: its offset in the
// text and its location in the line maps (a macro location for a token of
// a macro expansion), so that the code generator's diagnostics on the text
// can be placed in the user's source.
#pragma once

#include "diagnostics/location.h"

#include <cstdint>
#include <cstdio>
#include <vector>

class token_origins {
public:
    // A stream over the descriptor that counts the bytes written, so that
    // each token's offset is known; null when it cannot be made.
    std::FILE* open_counting_stream(int descriptor);
    // The token about to be written at the stream's position.
    void record(std::FILE* stream, location_t location);

    struct origin {
        location_t location = 0;     // 0: no token there
        unsigned column_offset = 0;  // bytes from the token's start
    };
    // The token at or before offset of the text.
    origin at(std::uint64_t offset) const;
    bool empty() const { return tokens_.empty(); }

    std::uint64_t bytes_written = 0;
    int descriptor = -1;

private:
    struct token {
        std::uint32_t offset;
        location_t location;
    };
    std::vector<token> tokens_;
};
