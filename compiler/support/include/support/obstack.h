// A stack of objects grown one at a time in large chunks of memory.
#pragma once

#include <cstddef>
#include <cstring>

struct obstack_chunk {
    char* limit;          // end of this chunk
    obstack_chunk* prev;  // older chunk, null for the first
};

using obstack_chunk_alloc_fn = void* (*)(std::size_t);
using obstack_chunk_free_fn = void (*)(void*);
using obstack_chunk_alloc_arg_fn = void* (*)(void*, std::size_t);
using obstack_chunk_free_arg_fn = void (*)(void*, void*);

enum : unsigned {
    OBSTACK_USES_EXTRA_ARG = 0x1,
    OBSTACK_MAYBE_EMPTY_OBJECT = 0x2,
};

struct obstack {
    std::size_t chunk_size;
    obstack_chunk* chunk;
    char* object_base;
    char* next_free;
    char* chunk_limit;
    union {
        std::size_t size;
        void* pointer;
    } scratch;
    std::size_t alignment_mask;
    union {
        obstack_chunk_alloc_fn plain;
        obstack_chunk_alloc_arg_fn with_arg;
    } chunk_alloc;
    union {
        obstack_chunk_free_fn plain;
        obstack_chunk_free_arg_fn with_arg;
    } chunk_free;
    void* extra_arg;
    unsigned flags;
};

// Called when a chunk cannot be allocated or a size overflows; must not return.
extern void (*obstack_failure_handler)();
[[noreturn]] void obstack_alloc_failed();

// chunk_size 0 means 4064, alignment 0 means 16. Returns 1.
int obstack_init_sized(obstack* stack, std::size_t chunk_size, std::size_t alignment, obstack_chunk_alloc_fn alloc,
                       obstack_chunk_free_fn release);
int obstack_init_sized_with_arg(obstack* stack, std::size_t chunk_size, std::size_t alignment,
                                obstack_chunk_alloc_arg_fn alloc, obstack_chunk_free_arg_fn release, void* arg);
int obstack_begin_common(obstack* stack, std::size_t chunk_size, std::size_t alignment);
// Moves the growing object to a new chunk with room for needed more bytes.
void obstack_new_chunk(obstack* stack, std::size_t needed);
// Frees every object at or after the address; null frees everything.
void obstack_release_to(obstack* stack, void* object);
bool obstack_contains(const obstack* stack, const void* address);
std::size_t obstack_bytes_used(const obstack* stack);

inline char* obstack_object_base(const obstack* stack) { return stack->object_base; }
inline std::size_t obstack_object_length(const obstack* stack)
{
    return static_cast<std::size_t>(stack->next_free - stack->object_base);
}
inline std::size_t obstack_room(const obstack* stack)
{
    return static_cast<std::size_t>(stack->chunk_limit - stack->next_free);
}

inline void obstack_reserve(obstack* stack, std::size_t count)
{
    if (obstack_room(stack) < count)
        obstack_new_chunk(stack, count);
    stack->next_free += count;
}

inline void obstack_append(obstack* stack, const void* bytes, std::size_t count)
{
    if (obstack_room(stack) < count)
        obstack_new_chunk(stack, count);
    if (count != 0)
        std::memcpy(stack->next_free, bytes, count);
    stack->next_free += count;
}

inline void obstack_append_byte(obstack* stack, char byte)
{
    if (obstack_room(stack) < 1)
        obstack_new_chunk(stack, 1);
    *stack->next_free++ = byte;
}

// The bytes followed by a zero byte.
inline void obstack_append_terminated(obstack* stack, const void* bytes, std::size_t count)
{
    obstack_append(stack, bytes, count);
    obstack_append_byte(stack, '\0');
}

// Closes the growing object and returns its address.
inline void* obstack_close_object(obstack* stack)
{
    char* object = stack->object_base;
    if (stack->next_free == object)
        stack->flags |= OBSTACK_MAYBE_EMPTY_OBJECT;
    auto address = reinterpret_cast<std::size_t>(stack->next_free);
    auto aligned = (address + stack->alignment_mask) & ~stack->alignment_mask;
    char* next = stack->next_free + (aligned - address);
    stack->next_free = next > stack->chunk_limit ? stack->chunk_limit : next;
    stack->object_base = stack->next_free;
    return object;
}

inline void* obstack_allocate(obstack* stack, std::size_t count)
{
    obstack_reserve(stack, count);
    return obstack_close_object(stack);
}

inline void obstack_release(obstack* stack, void* object)
{
    char* address = static_cast<char*>(object);
    char* chunk_start = reinterpret_cast<char*>(stack->chunk);
    if (address > chunk_start && address < stack->chunk_limit) {
        stack->object_base = stack->next_free = address;
        return;
    }
    obstack_release_to(stack, object);
}
