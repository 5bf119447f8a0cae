// Reading numbers, addresses and LEB128 values from a DWARF section.
#include <stdio.h>

#include "dwarf_reader.h"

// Reads values from a section through a cursor that tracks the position and the bytes left. Reads
// check the remaining size first; when it is too small they return 0 and leave the failing item
// unread. The first such failure is reported and sets a flag on the cursor, and later ones on it
// are silent. Since 0 can also be real data, callers test that flag, often once after several
// reads. Messages give the position relative to the section start.
void dwarf_cursor_error(dwarf_cursor* cursor, const char* message, int errnum)
{
    char text[200];
    snprintf(text, sizeof text, "%s in %s at %d", message, cursor->section_name,
             static_cast<int>(cursor->position - cursor->start));
    cursor->error_callback(cursor->data, text, errnum);
}

namespace {

// The one place that reports running out of data. A copied cursor has its own flag from then on.
bool have(dwarf_cursor* cursor, size_t n)
{
    if (cursor->left >= n)
        return true;
    if (!cursor->underflow_reported) {
        dwarf_cursor_error(cursor, "DWARF underflow", 0);
        cursor->underflow_reported = 1;
    }
    return false;
}

// Assembles SIZE bytes, at most 8, starting from the most significant. Bytes 01 02 03 give
// 0x010203 in big-endian data and 0x030201 otherwise.
uint64_t read_number(dwarf_cursor* cursor, int size)
{
    if (!have(cursor, static_cast<size_t>(size)))
        return 0;
    const unsigned char* p = cursor->position;
    uint64_t value = 0;
    if (cursor->big_endian) {
        for (int i = 0; i < size; ++i)
            value = (value << 8) | p[i];
    } else {
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | p[i];
    }
    cursor->position += size;
    cursor->left -= static_cast<size_t>(size);
    return value;
}

}  // namespace

// Moves over all N bytes or none.
int dwarf_skip(dwarf_cursor* cursor, size_t n)
{
    if (!have(cursor, n))
        return 0;
    cursor->position += n;
    cursor->left -= n;
    return 1;
}

uint8_t dwarf_read_u8(dwarf_cursor* cursor) { return static_cast<uint8_t>(read_number(cursor, 1)); }

uint16_t dwarf_read_u16(dwarf_cursor* cursor) { return static_cast<uint16_t>(read_number(cursor, 2)); }

uint32_t dwarf_read_u24(dwarf_cursor* cursor) { return static_cast<uint32_t>(read_number(cursor, 3)); }

uint32_t dwarf_read_u32(dwarf_cursor* cursor) { return static_cast<uint32_t>(read_number(cursor, 4)); }

uint64_t dwarf_read_u64(dwarf_cursor* cursor) { return read_number(cursor, 8); }

uint64_t dwarf_read_offset(dwarf_cursor* cursor, int is_dwarf64) { return read_number(cursor, is_dwarf64 ? 8 : 4); }

uint64_t dwarf_read_address(dwarf_cursor* cursor, int size)
{
    if (size != 1 && size != 2 && size != 4 && size != 8) {
        dwarf_cursor_error(cursor, "unrecognized address size", 0);
        return 0;
    }
    return read_number(cursor, size);
}

// The 32-bit value 0xffffffff is an escape: the real length follows in 64 bits, and the unit's
// offsets are then 8 bytes wide.
uint64_t dwarf_read_initial_length(dwarf_cursor* cursor, int* is_dwarf64)
{
    uint64_t length = dwarf_read_u32(cursor);
    *is_dwarf64 = length == 0xffffffff;
    if (*is_dwarf64)
        length = dwarf_read_u64(cursor);
    return length;
}

// Each byte carries 7 bits, lowest group first, and its top bit says that more follow. Bytes e5 8e
// 26 give 101 + 1792 + 622592 = 624485.
uint64_t dwarf_read_uleb128(dwarf_cursor* cursor)
{
    uint64_t value = 0;
    int shift = 0;
    bool overflow = false;
    for (;;) {
        if (!have(cursor, 1))
            return 0;
        unsigned byte = *cursor->position++;
        --cursor->left;
        // Shifting by 64 or more is undefined, so later groups are only checked. Zero groups there
        // are harmless padding, and reading on leaves the cursor after the whole number.
        if (shift < 64)
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        else if ((byte & 0x7f) != 0)
            overflow = true;
        shift += 7;
        if ((byte & 0x80) == 0)
            break;
    }
    if (overflow)
        dwarf_cursor_error(cursor, "LEB128 overflows uint64_t", 0);
    return value;
}

int64_t dwarf_read_sleb128(dwarf_cursor* cursor)
{
    uint64_t value = 0;
    int shift = 0;
    bool overflow = false;
    unsigned byte;
    for (;;) {
        if (!have(cursor, 1))
            return 0;
        byte = *cursor->position++;
        --cursor->left;
        if (shift < 64)
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
        else if ((byte & 0x7f) != 0 && (byte & 0x7f) != 0x7f)
            overflow = true;
        shift += 7;
        if ((byte & 0x80) == 0)
            break;
    }
    if (overflow)
        dwarf_cursor_error(cursor, "signed LEB128 overflows uint64_t", 0);
    // Bit 0x40 of the last byte is the sign, copied into all higher bits. The single byte 7e ends
    // with a shift of 7 and becomes -2. At a shift of 64 or more no bits are left to fill.
    if (shift < 64 && (byte & 0x40) != 0)
        value |= ~static_cast<uint64_t>(0) << shift;
    return static_cast<int64_t>(value);
}
