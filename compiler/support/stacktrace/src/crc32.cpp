// The standard CRC-32, computed bit-serially a byte at a time through a
// small nibble table so that no large table needs building.
#include "elf_reader.h"

uint32_t stack_trace_crc32(uint32_t crc, const unsigned char* bytes, size_t size)
{
    static const uint32_t nibble_table[16] = {0x00000000, 0x1db71064, 0x3b6e20c8, 0x26d930ac, 0x76dc4190, 0x6b6b51f4,
                                              0x4db26158, 0x5005713c, 0xedb88320, 0xf00f9344, 0xd6d6a3e8, 0xcb61b38c,
                                              0x9b64c2b0, 0x86d3d2d4, 0xa00ae278, 0xbdbdf21c};
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        crc = (crc >> 4) ^ nibble_table[crc & 0x0f];
        crc = (crc >> 4) ^ nibble_table[crc & 0x0f];
    }
    return ~crc;
}
