// One UTF-8 character at a time: the decoder and encoder shared by the
// character-set converters and the display-width walk. Sequences of 1 to 6
// bytes in shortest form decode, surrogates do not, so values up to
// 0x7FFFFFFF round-trip.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the character at *input (of *left bytes). Success returns 0 and
// moves *input and *left past it; failure returns EILSEQ (bad lead or
// continuation byte, overlong form, surrogate) or EINVAL (too few bytes,
// none included) and moves nothing.
int utf8_decode_char(const unsigned char** input, size_t* left, uint32_t* value);

// Encodes value at *output (of *room bytes). Success returns 0 and moves
// *output and *room past it; E2BIG when the room is too small, EILSEQ for
// values above 0x7FFFFFFF (more than six bytes would be needed).
int utf8_encode_char(uint32_t value, unsigned char** output, size_t* room);
