/*
 * Wraps the C allocation functions so that failure ends in die_memory_exhausted instead of a null
 * result. Signed variants reject negative counts before converting them to size_t. The grow
 * functions take the current size through a pointer and store the new one after the allocation has
 * succeeded. Returned blocks come from the malloc family and are released with free.
 */
#include "fileutils/checked_alloc.h"

#include "fileutils/diag.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t signed_max = INT64_MAX;
constexpr size_t first_growth_bytes = 128;

size_t signed_count(int64_t n)
{
    if (n < 0)
        die_memory_exhausted();
    return static_cast<size_t>(n);
}

void* checked(void* p)
{
    if (!p)
        die_memory_exhausted();
    return p;
}

// The extra one guarantees progress from small sizes: 0 becomes 1, 1 becomes 2 and 128 becomes
// 193.
size_t half_again_plus_one(size_t n)
{
    size_t grown;
    if (__builtin_add_overflow(n, n / 2 + 1, &grown))
        die_memory_exhausted();
    return grown;
}

}  // namespace

void* alloc_or_die(size_t n) { return checked(malloc(n)); }

void* alloc_or_die_signed(int64_t n) { return alloc_or_die(signed_count(n)); }

char* alloc_chars_or_die(size_t n) { return static_cast<char*>(alloc_or_die(n)); }

void* calloc_or_die(size_t n, size_t s) { return checked(calloc(n, s)); }

void* zalloc_or_die(size_t n) { return calloc_or_die(n, 1); }

void* calloc_or_die_signed(int64_t n, int64_t s) { return calloc_or_die(signed_count(n), signed_count(s)); }

void* zalloc_or_die_signed(int64_t n) { return calloc_or_die_signed(n, 1); }

void* alloc_array_or_die(size_t n, size_t s) { return checked(reallocarray(nullptr, n, s)); }

void* alloc_array_or_die_signed(int64_t n, int64_t s) { return realloc_array_or_die_signed(nullptr, n, s); }

void* realloc_or_die(void* block, size_t n)
{
    // Size zero frees the block and returns null, which here does not mean failure.
    if (block && n == 0) {
        free(block);
        return nullptr;
    }
    return checked(realloc(block, n));
}

void* realloc_or_die_signed(void* block, int64_t n)
{
    size_t size = signed_count(n);
    // Unlike realloc_or_die, size zero keeps a one-byte block, so the result is not null.
    return checked(realloc(block, size ? size : 1));
}

void* realloc_array_or_die(void* block, size_t n, size_t s)
{
    if (block && (n == 0 || s == 0)) {
        free(block);
        return nullptr;
    }
    return checked(reallocarray(block, n, s));
}

void* resize_array_or_die_inline(void* block, size_t n, size_t s) { return realloc_array_or_die(block, n, s); }

void* realloc_array_or_die_signed(void* block, int64_t n, int64_t s)
{
    size_t count = signed_count(n);
    size_t size = signed_count(s);
    if (count == 0 || size == 0)
        count = size = 1;
    return checked(reallocarray(block, count, size));
}

void* dup_bytes_or_die(const void* source, size_t n)
{
    void* copy = alloc_or_die(n);
    if (n)
        memcpy(copy, source, n);
    return copy;
}

void* dup_bytes_or_die_signed(const void* source, int64_t n) { return dup_bytes_or_die(source, signed_count(n)); }

char* dup_bytes_nul_or_die(const void* source, size_t n)
{
    size_t size;
    if (__builtin_add_overflow(n, 1, &size))
        die_memory_exhausted();
    char* copy = alloc_chars_or_die(size);
    // Skipping memcpy for zero bytes allows source to be null then.
    if (n)
        memcpy(copy, source, n);
    copy[n] = '\0';
    return copy;
}

char* dup_string_or_die(const char* string) { return static_cast<char*>(dup_bytes_or_die(string, strlen(string) + 1)); }

// With a null block, *size is the wanted initial size, and 0 selects 128 bytes. Otherwise the
// block grows by about half.
void* grow_buffer_or_die(void* block, size_t* size)
{
    size_t n = *size;
    if (!block) {
        if (n == 0)
            n = first_growth_bytes;
        block = alloc_or_die(n);
    } else {
        n = half_again_plus_one(n);
        block = checked(realloc(block, n));
    }
    *size = n;
    return block;
}

void* grow_array_or_die(void* block, size_t* count, size_t element_size)
{
    size_t n = *count;
    if (!block) {
        if (n == 0) {
            // 16-byte elements start with 8 entries; 200-byte elements divide to 0 and are raised
            // to 1.
            n = first_growth_bytes / element_size;
            if (n == 0)
                n = 1;
        }
    } else {
        n = half_again_plus_one(n);
    }
    block = checked(reallocarray(block, n, element_size));
    *count = n;
    return block;
}

// Grows by half, but by at least min_increase; a negative max_count means no limit. From 100
// elements of 8 bytes, the new count is 150, or 1200 bytes.
void* grow_array_bounded_or_die(void* block, int64_t* count, int64_t min_increase, int64_t max_count,
                                int64_t element_size)
{
    const int64_t c = *count;
    const int64_t s = element_size;
    if (c < 0 || s <= 0)
        die_memory_exhausted();

    int64_t n;
    if (__builtin_add_overflow(c, c / 2, &n))
        n = signed_max;
    if (max_count >= 0 && max_count < n)
        n = max_count;

    int64_t bytes;
    if (__builtin_mul_overflow(n, s, &bytes)) {
        // On overflow, settle for the largest whole number of elements that fits in int64_t.
        bytes = signed_max - signed_max % s;
        n = bytes / s;
    }
    if (bytes < static_cast<int64_t>(first_growth_bytes)) {
        const int64_t floor = first_growth_bytes;
        bytes = floor - floor % s;
        n = floor / s;
    }

    // Growth by half was not enough, so take exactly the requested increase. From 0 elements of 8
    // bytes the floor gives 16; a min_increase of 20 makes that 20.
    if (n - c < min_increase) {
        if (__builtin_add_overflow(c, min_increase, &n))
            die_memory_exhausted();
        if (max_count >= 0 && max_count < n)
            die_memory_exhausted();
        if (__builtin_mul_overflow(n, s, &bytes))
            die_memory_exhausted();
    }

    // Reached, for example, with count 0, 200-byte elements and min_increase 0.
    if (block && bytes == 0) {
        free(block);
        *count = n;
        return nullptr;
    }
    block = checked(realloc(block, static_cast<size_t>(bytes)));
    *count = n;
    return block;
}

void* aligned_alloc_or_die(size_t alignment, size_t n)
{
    // posix_memalign requires a multiple of the pointer size, which small alignments would not
    // meet.
    if (alignment < 8)
        alignment = 8;
    void* p = nullptr;
    int result = posix_memalign(&p, alignment, n ? n : 1);
    // posix_memalign returns its error code instead of setting errno.
    errno = result;
    if (result != 0 || !p)
        die_memory_exhausted();
    return p;
}
