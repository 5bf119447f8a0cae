/*
 * Provides a buffer that starts in space inside its own struct and moves to the heap when doubled,
 * plus a byte search. scratch_init comes first and scratch_free last. When growing fails, data
 * points at the inline space again and no heap block is held. Because data may point into the
 * struct, a copied struct would still refer to the old one.
 */
#include "fileutils/canonical_path.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

void scratch_init(scratch_area* area)
{
    area->data = area->inline_space;
    area->length = sizeof area->inline_space;
}

void scratch_free(scratch_area* area)
{
    if (area->data != area->inline_space)
        free(area->data);
    scratch_init(area);
}

// Drops the old contents before allocating, so the old and new blocks never exist together;
// scratch_grow_keep is for contents still needed.
bool scratch_grow(scratch_area* area)
{
    size_t doubled = area->length * 2;
    // Catches a size that wrapped around as well as one too large for pointer differences.
    bool overflow = doubled < area->length || doubled > PTRDIFF_MAX;
    if (area->data != area->inline_space)
        free(area->data);
    char* block = overflow ? nullptr : static_cast<char*>(malloc(doubled));
    if (!block) {
        if (overflow)
            errno = ENOMEM;
        scratch_init(area);
        return false;
    }
    area->data = block;
    area->length = doubled;
    return true;
}

bool scratch_grow_keep(scratch_area* area)
{
    size_t doubled = area->length * 2;
    if (doubled < area->length || doubled > PTRDIFF_MAX) {
        errno = ENOMEM;
        if (area->data != area->inline_space)
            free(area->data);
        scratch_init(area);
        return false;
    }
    if (area->data == area->inline_space) {
        char* block = static_cast<char*>(malloc(doubled));
        // The inline contents and length are still intact here.
        if (!block)
            return false;
        memcpy(block, area->data, area->length);
        area->data = block;
    } else {
        char* block = static_cast<char*>(realloc(area->data, doubled));
        if (!block) {
            // A failed realloc leaves the old block allocated, so it has to be freed here.
            free(area->data);
            scratch_init(area);
            return false;
        }
        area->data = block;
    }
    area->length = doubled;
    return true;
}

// Reads no byte after the one found: the object may end right there. The end
// byte is found by the C library's string scan.
char* scan_for_byte(const char* text, int byte)
{
    // Narrowed to char so that bytes above 127 compare equal where char is signed.
    const char c = static_cast<char>(byte);
    if (c == '\0')
        return const_cast<char*>(text + strlen(text));
    while (*text != c)
        text++;
    return const_cast<char*>(text);
}
