// MD5 message digests (RFC 1321): of a buffer, of a stream, or fed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct md5_state {
    std::uint32_t a, b, c, d;  // running digest
    std::uint32_t count[2];    // bytes fed so far: low word, high word
    std::uint32_t buffered;    // bytes waiting in buffer
    alignas(4) unsigned char buffer[128];
};

void md5_state_init(md5_state* state);
// `length` must be a multiple of 64.
void md5_feed_blocks(const void* data, std::size_t length, md5_state* state);
void md5_feed_bytes(const void* data, std::size_t length, md5_state* state);
// Completes the digest into the 16 bytes at `result`; the state is spent.
void* md5_state_finish(md5_state* state, void* result);
// The current chaining words as 16 bytes.
void* md5_state_digest(const md5_state* state, void* result);

void* md5_of_buffer(const void* data, std::size_t length, void* result);
// 0 with the digest of everything left in `stream`, or 1 on a read error
// (`result` then untouched).
int md5_of_stream(std::FILE* stream, void* result);
