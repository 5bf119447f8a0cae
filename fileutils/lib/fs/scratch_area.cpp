#include "fileutils/canonical_path.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

void scratch_init(scratch_area *area)
{
    area->data = area->inline_space;
    area->length = sizeof area->inline_space;
}

void scratch_free(scratch_area *area)
{
    if (area->data != area->inline_space)
        free(area->data);
    scratch_init(area);
}

bool scratch_grow(scratch_area *area)
{
    size_t doubled = area->length * 2;
    bool overflow = doubled < area->length || doubled > PTRDIFF_MAX;
    if (area->data != area->inline_space)
        free(area->data);
    char *block = overflow ? nullptr : static_cast<char *>(malloc(doubled));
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

bool scratch_grow_keep(scratch_area *area)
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
        char *block = static_cast<char *>(malloc(doubled));
        if (!block)
            return false;
        memcpy(block, area->data, area->length);
        area->data = block;
    } else {
        char *block = static_cast<char *>(realloc(area->data, doubled));
        if (!block) {
            free(area->data);
            scratch_init(area);
            return false;
        }
        area->data = block;
    }
    area->length = doubled;
    return true;
}

char *scan_for_byte(const char *text, int byte)
{
    const unsigned char c = static_cast<unsigned char>(byte);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (reinterpret_cast<uintptr_t>(p) % sizeof(uint64_t) != 0) {
        if (*p == c)
            return const_cast<char *>(reinterpret_cast<const char *>(p));
        p++;
    }
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t highs = 0x8080808080808080ull;
    const uint64_t pattern = ones * c;
    for (;;) {
        uint64_t word;
        memcpy(&word, p, sizeof word);
        uint64_t x = word ^ pattern;
        if ((x - ones) & ~x & highs)
            break;
        p += sizeof word;
    }
    while (*p != c)
        p++;
    return const_cast<char *>(reinterpret_cast<const char *>(p));
}
