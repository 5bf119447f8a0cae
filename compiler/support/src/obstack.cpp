#include "support/obstack.h"

#include <cstdio>
#include <cstdlib>
#include <cstdint>

void (*obstack_failure_handler)() = obstack_alloc_failed;

void obstack_alloc_failed()
{
    std::fprintf(stderr, "%s\n", "memory exhausted");
    std::exit(1);
}

namespace {

constexpr std::size_t default_chunk_size = 4064;
constexpr std::size_t default_alignment = 16;

[[noreturn]] void fail(const obstack*)
{
    obstack_failure_handler();
    std::abort();  // the handler must not return
}

char* aligned_contents(const obstack* stack, obstack_chunk* chunk)
{
    auto start = reinterpret_cast<std::uintptr_t>(chunk) + sizeof(obstack_chunk);
    return reinterpret_cast<char*>((start + stack->alignment_mask) &
                                   ~static_cast<std::uintptr_t>(stack->alignment_mask));
}

obstack_chunk* allocate_chunk(obstack* stack, std::size_t size)
{
    void* block = (stack->flags & OBSTACK_USES_EXTRA_ARG) != 0 ? stack->chunk_alloc.with_arg(stack->extra_arg, size)
                                                               : stack->chunk_alloc.plain(size);
    if (block == nullptr)
        fail(stack);
    return static_cast<obstack_chunk*>(block);
}

void free_chunk(obstack* stack, obstack_chunk* chunk)
{
    if ((stack->flags & OBSTACK_USES_EXTRA_ARG) != 0)
        stack->chunk_free.with_arg(stack->extra_arg, chunk);
    else
        stack->chunk_free.plain(chunk);
}

bool chunk_holds(const obstack_chunk* chunk, const void* address)
{
    auto* p = static_cast<const char*>(address);
    return reinterpret_cast<const char*>(chunk) < p && p <= chunk->limit;
}

}  // namespace

int obstack_begin_common(obstack* stack, std::size_t chunk_size, std::size_t alignment)
{
    if (alignment == 0)
        alignment = default_alignment;
    if (chunk_size == 0)
        chunk_size = default_chunk_size;
    // A chunk always has room for its header and one aligned byte.
    if (chunk_size < sizeof(obstack_chunk) + alignment)
        chunk_size = sizeof(obstack_chunk) + alignment;
    stack->chunk_size = chunk_size;
    stack->alignment_mask = alignment - 1;
    obstack_chunk* chunk = allocate_chunk(stack, chunk_size);
    stack->chunk = chunk;
    stack->object_base = stack->next_free = aligned_contents(stack, chunk);
    stack->chunk_limit = chunk->limit = reinterpret_cast<char*>(chunk) + chunk_size;
    chunk->prev = nullptr;
    stack->flags &= ~static_cast<unsigned>(OBSTACK_MAYBE_EMPTY_OBJECT);
    return 1;
}

int obstack_init_sized(obstack* stack, std::size_t chunk_size, std::size_t alignment, obstack_chunk_alloc_fn alloc,
                       obstack_chunk_free_fn release)
{
    stack->chunk_alloc.plain = alloc;
    stack->chunk_free.plain = release;
    stack->extra_arg = nullptr;
    stack->flags = 0;
    return obstack_begin_common(stack, chunk_size, alignment);
}

int obstack_init_sized_with_arg(obstack* stack, std::size_t chunk_size, std::size_t alignment,
                                obstack_chunk_alloc_arg_fn alloc, obstack_chunk_free_arg_fn release, void* arg)
{
    stack->chunk_alloc.with_arg = alloc;
    stack->chunk_free.with_arg = release;
    stack->extra_arg = arg;
    stack->flags = OBSTACK_USES_EXTRA_ARG;
    return obstack_begin_common(stack, chunk_size, alignment);
}

void obstack_new_chunk(obstack* stack, std::size_t needed)
{
    obstack_chunk* old_chunk = stack->chunk;
    std::size_t object_length = obstack_object_length(stack);
    std::size_t with_needed = object_length + needed;
    std::size_t with_alignment = with_needed + stack->alignment_mask;
    if (with_needed < object_length || with_alignment < with_needed)
        fail(stack);
    std::size_t new_size = with_alignment;
    std::size_t grown = with_alignment + object_length / 8 + 100;
    if (grown > with_alignment)
        new_size = grown;
    if (new_size < stack->chunk_size)
        new_size = stack->chunk_size;

    obstack_chunk* chunk = allocate_chunk(stack, new_size);
    chunk->prev = old_chunk;
    stack->chunk = chunk;
    stack->chunk_limit = chunk->limit = reinterpret_cast<char*>(chunk) + new_size;

    char* object = aligned_contents(stack, chunk);
    if (object_length != 0)
        std::memcpy(object, stack->object_base, object_length);
    if ((stack->flags & OBSTACK_MAYBE_EMPTY_OBJECT) == 0 && stack->object_base == aligned_contents(stack, old_chunk)) {
        chunk->prev = old_chunk->prev;
        free_chunk(stack, old_chunk);
    }
    stack->object_base = object;
    stack->next_free = object + object_length;
    stack->flags &= ~static_cast<unsigned>(OBSTACK_MAYBE_EMPTY_OBJECT);
}

void obstack_release_to(obstack* stack, void* object)
{
    obstack_chunk* chunk = stack->chunk;
    while (chunk != nullptr && !chunk_holds(chunk, object)) {
        obstack_chunk* older = chunk->prev;
        free_chunk(stack, chunk);
        chunk = older;
        stack->flags |= OBSTACK_MAYBE_EMPTY_OBJECT;
    }
    if (chunk != nullptr) {
        stack->object_base = stack->next_free = static_cast<char*>(object);
        stack->chunk_limit = chunk->limit;
        stack->chunk = chunk;
        return;
    }
    if (object != nullptr)
        std::abort();
    stack->chunk = nullptr;
    stack->object_base = stack->next_free = stack->chunk_limit = nullptr;
}

bool obstack_contains(const obstack* stack, const void* address)
{
    for (const obstack_chunk* chunk = stack->chunk; chunk != nullptr; chunk = chunk->prev)
        if (chunk_holds(chunk, address))
            return true;
    return false;
}

std::size_t obstack_bytes_used(const obstack* stack)
{
    std::size_t total = 0;
    for (const obstack_chunk* chunk = stack->chunk; chunk != nullptr; chunk = chunk->prev)
        total += static_cast<std::size_t>(chunk->limit - reinterpret_cast<const char*>(chunk));
    return total;
}
