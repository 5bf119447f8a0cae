// Pool buffers: the engine's long-lived text and token storage. A buffer's
// record sits at the end of its own heap block, right behind its data.
#pragma once

#include "preprocessor/engine.h"

#include <cstddef>

inline constexpr std::size_t POOL_BUFFER_MIN_SIZE = 8000;

inline std::size_t pool_buffer_room(const pool_buffer* buffer)
{
    return static_cast<std::size_t>(buffer->limit - buffer->cur);
}

// A buffer with at least that room, from the free list when one fits.
pool_buffer* cpp_get_pool_buffer(cpp_engine* engine, std::size_t minimum);
// Puts a whole chain on the free list.
void cpp_release_pool_buffers(cpp_engine* engine, pool_buffer* chain);
// A new head holding the old head's room (an object may be growing there)
// plus extra room.
void cpp_extend_pool_buffer(cpp_engine* engine, pool_buffer** head, std::size_t extra);
// A new buffer chained after the given one, holding its room plus extra.
pool_buffer* cpp_append_pool_buffer(cpp_engine* engine, pool_buffer* buffer, std::size_t extra);
void cpp_free_pool_buffers(pool_buffer* chain);
unsigned char* cpp_unaligned_alloc(cpp_engine* engine, std::size_t length);
unsigned char* cpp_aligned_alloc(cpp_engine* engine, std::size_t length);
// A NUL-terminated copy in the unaligned pool.
unsigned char* cpp_copy_to_pool(cpp_engine* engine, const unsigned char* text, std::size_t length);
// The bytes just built at the aligned pool's cur, made permanent.
unsigned char* cpp_commit_pool_buffer(cpp_engine* engine, std::size_t size);
