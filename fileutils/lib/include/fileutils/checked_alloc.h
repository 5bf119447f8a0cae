// Allocation that returns usable memory or ends the program through
// die_memory_exhausted. The "_signed" members take signed counts.
#pragma once

#include <cstddef>
#include <cstdint>

void* alloc_or_die(size_t n);
void* alloc_or_die_signed(int64_t n);
char* alloc_chars_or_die(size_t n);
void* calloc_or_die(size_t n, size_t s);
void* zalloc_or_die(size_t n);
void* calloc_or_die_signed(int64_t n, int64_t s);
void* zalloc_or_die_signed(int64_t n);
void* alloc_array_or_die(size_t n, size_t s);
void* alloc_array_or_die_signed(int64_t n, int64_t s);

// Null (block freed) only when a block was given and n is 0.
void* realloc_or_die(void* block, size_t n);
// Resizes to at least one byte.
void* realloc_or_die_signed(void* block, int64_t n);
// Null (block freed) only when a block was given and n or s is 0.
void* realloc_array_or_die(void* block, size_t n, size_t s);
void* resize_array_or_die_inline(void* block, size_t n, size_t s);
// n or s being 0 makes both 1.
void* realloc_array_or_die_signed(void* block, int64_t n, int64_t s);

void* dup_bytes_or_die(const void* source, size_t n);
void* dup_bytes_or_die_signed(const void* source, int64_t n);
// n + 1 bytes: the copy and a NUL after it.
char* dup_bytes_nul_or_die(const void* source, size_t n);
char* dup_string_or_die(const char* string);

// Growth by about half plus a constant, with a 128-byte first allocation.
void* grow_buffer_or_die(void* block, size_t* size);
void* grow_array_or_die(void* block, size_t* count, size_t element_size);
// Grows by at least min_increase elements; max_count < 0 means no maximum.
void* grow_array_bounded_or_die(void* block, int64_t* count, int64_t min_increase, int64_t max_count,
                                int64_t element_size);

// Sets errno to 0 on success.
void* aligned_alloc_or_die(size_t alignment, size_t n);
