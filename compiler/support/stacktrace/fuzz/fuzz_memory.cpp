/*
 * Keeps a table of the anonymous mappings made between begin and end, and unmaps what is left of
 * them at the end. The linker's wrap option sends mmap and munmap calls to the __wrap_ functions,
 * which do the real call first and then update the table.
 */
#include "fuzz_memory.h"

#include <stdint.h>
#include <sys/mman.h>

extern "C" void* __real_mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset);
extern "C" int __real_munmap(void* address, size_t length);

namespace {

struct mapping {
    char* start;
    size_t length;
};

constexpr size_t capacity = 1 << 16;
mapping mappings[capacity];
size_t count;
bool recording;

}  // namespace

extern "C" void* __wrap_mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset)
{
    void* result = __real_mmap(address, length, protection, flags, fd, offset);
    // Mappings of files are not recorded, and neither are those made once the table is full.
    if (recording && result != MAP_FAILED && (flags & MAP_ANONYMOUS) != 0 && count < capacity)
        mappings[count++] = mapping{static_cast<char*>(result), length};
    return result;
}

extern "C" int __wrap_munmap(void* address, size_t length)
{
    int result = __real_munmap(address, length);
    if (result != 0 || !recording)
        return result;
    // Forget the recorded pages that are gone now; a partial unmap keeps
    // the rest of its mapping on record.
    char* start = static_cast<char*>(address);
    char* end = start + length;
    for (size_t i = 0; i < count; ++i) {
        mapping& m = mappings[i];
        char* m_end = m.start + m.length;
        if (m.start >= start && m_end <= end) {
            // The entry keeps its slot with length 0, which the final sweep skips.
            m.length = 0;
        } else if (m.start < start && m_end > start && m_end <= end) {
            // The tail was unmapped: for a mapping from 0x1000 to 0x5000, unmapping 0x3000 to
            // 0x5000 leaves length 0x2000.
            m.length = static_cast<size_t>(start - m.start);
        } else if (m.start >= start && m.start < end && m_end > end) {
            // The front was unmapped, so the entry now starts where the gap ends.
            m.length = static_cast<size_t>(m_end - end);
            m.start = end;
        }
    }
    return result;
}

void fuzz_memory_begin()
{
    // Entries of an earlier run are dropped here without being unmapped.
    count = 0;
    recording = true;
}

void fuzz_memory_end()
{
    recording = false;
    for (size_t i = 0; i < count; ++i) {
        if (mappings[i].length != 0)
            __real_munmap(mappings[i].start, mappings[i].length);
    }
    count = 0;
}
