// Address ranges of units and functions: low/high pairs, ".debug_ranges"
// lists and ".debug_rnglists" lists.
#include "dwarf_reader.h"

namespace {

// Common shape of dwarf_unit_range and dwarf_function_range, so one append routine serves both.
// The three must keep the same fields in the same order.
struct range_record {
    uintptr_t low;
    uintptr_t high;
    void* owner;
};

// Appends a range or widens the last one. Only the last entry is looked at, so ranges of one owner
// merge when they arrive one after another in ascending order.
int append_range(stack_trace_state* state, void* owner, uintptr_t low, uintptr_t high,
                 stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector)
{
    if (vector->used >= sizeof(range_record)) {
        auto* last =
            reinterpret_cast<range_record*>(static_cast<char*>(vector->base) + vector->used - sizeof(range_record));
        // A gap of one byte is closed too: [0x100, 0x140) followed by [0x141, 0x150) of the same
        // owner becomes [0x100, 0x150).
        if (last->owner == owner && (low == last->high || low == last->high + 1)) {
            // The new range may end earlier than the last one does, and a merge must not shorten
            // it.
            if (high > last->high)
                last->high = high;
            return 1;
        }
    }
    auto* entry = static_cast<range_record*>(
        stack_trace_vector_extend(state, sizeof(range_record), error_callback, data, vector));
    if (entry == nullptr)
        return 0;
    entry->low = low;
    entry->high = high;
    entry->owner = owner;
    return 1;
}

bool resolve_index(const dwarf_sections* sections, const dwarf_unit* unit, int big_endian, uint64_t index,
                   stack_trace_error_callback error_callback, void* data, uintptr_t* address)
{
    return dwarf_resolve_address_index(sections, unit->addr_base, unit->address_size, big_endian, index, error_callback,
                                       data, address) != 0;
}

// Largest address of the given size, such as 0xffffffff for 4 bytes. Eight bytes are handled
// apart, because shifting a 64-bit value by 64 is undefined.
uint64_t all_ones(int address_size)
{
    return address_size >= 8 ? ~static_cast<uint64_t>(0) : (static_cast<uint64_t>(1) << (address_size * 8)) - 1;
}

// Reads address pairs up to the pair 0, 0. With base 0x1000 and load address 0x400000, the pair
// 0x10, 0x40 is added as [0x401010, 0x401040).
int read_debug_ranges(stack_trace_state* state, const dwarf_sections* sections, uintptr_t load_address, int big_endian,
                      const dwarf_unit* unit, uint64_t base, uint64_t offset, dwarf_add_range_function add, void* owner,
                      stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector)
{
    size_t size = sections->size[debug_ranges];
    // An offset equal to the size is refused too, as not even the closing pair could be read
    // there.
    if (offset >= size) {
        error_callback(data, "ranges offset out of range", 0);
        return 0;
    }
    dwarf_cursor cursor{".debug_ranges",
                        sections->data[debug_ranges],
                        sections->data[debug_ranges] + offset,
                        size - static_cast<size_t>(offset),
                        big_endian,
                        error_callback,
                        data,
                        0};
    uint64_t base_marker = all_ones(unit->address_size);
    for (;;) {
        uint64_t low = dwarf_read_address(&cursor, unit->address_size);
        uint64_t high = dwarf_read_address(&cursor, unit->address_size);
        // Tested before the pair is looked at, so that values from a failed read are not taken for
        // the end of the list.
        if (cursor.underflow_reported)
            return 0;
        if (low == 0 && high == 0)
            return 1;
        // A low of all ones is no range: its second word is the new base for the pairs that
        // follow.
        if (low == base_marker) {
            base = high;
            continue;
        }
        if (!add(state, owner, static_cast<uintptr_t>(base + low + load_address),
                 static_cast<uintptr_t>(base + high + load_address), error_callback, data, vector))
            return 0;
    }
}

// Reads a version 5 range list: a kind byte, then operands that depend on it. Ranges found before
// a failure stay in the vector, so a result of 0 does not mean it is unchanged.
int read_rnglists(stack_trace_state* state, const dwarf_sections* sections, uintptr_t load_address, int big_endian,
                  const dwarf_unit* unit, uint64_t base, const dwarf_pc_range* range, dwarf_add_range_function add,
                  void* owner, stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector)
{
    size_t size = sections->size[debug_rnglists];
    uint64_t offset = range->ranges;
    // An index goes through a table of offsets at rnglists_base, and these offsets count from that
    // base again. With 4-byte entries, base 12 and index 2, the word at 12 + 2 * 4 = 20 is read;
    // if it holds 28, the list starts at 40.
    if (range->ranges_is_index) {
        uint64_t width = unit->is_dwarf64 ? 8 : 4;
        uint64_t entry = unit->rnglists_base + offset * width;
        // The division catches an index whose product or sum would wrap around and let entry pass
        // the size check.
        if (offset > (UINT64_MAX - unit->rnglists_base) / width || entry >= size) {
            error_callback(data, "rnglists offset out of range", 0);
            return 0;
        }
        dwarf_cursor table{".debug_rnglists",
                           sections->data[debug_rnglists],
                           sections->data[debug_rnglists] + entry,
                           size - static_cast<size_t>(entry),
                           big_endian,
                           error_callback,
                           data,
                           0};
        uint64_t relative = dwarf_read_offset(&table, unit->is_dwarf64);
        if (table.underflow_reported)
            return 0;
        offset = relative + unit->rnglists_base;
        // Checking relative by itself keeps the sum from wrapping: the base is not above entry,
        // which is already known to be below size.
        if (relative >= size || offset >= size) {
            error_callback(data, "rnglists index offset out of range", 0);
            return 0;
        }
    } else if (offset >= size) {
        error_callback(data, "rnglists offset out of range", 0);
        return 0;
    }
    dwarf_cursor cursor{".debug_rnglists",
                        sections->data[debug_rnglists],
                        sections->data[debug_rnglists] + offset,
                        size - static_cast<size_t>(offset),
                        big_endian,
                        error_callback,
                        data,
                        0};
    for (;;) {
        unsigned kind = dwarf_read_u8(&cursor);
        if (cursor.underflow_reported)
            return 0;
        uintptr_t low = 0;
        uintptr_t high = 0;
        switch (kind) {
        case 0:
            return 1;
        // Sets a new base from the address table and adds no range; the continue skips the add
        // below.
        case 1: {
            uintptr_t resolved;
            if (!resolve_index(sections, unit, big_endian, dwarf_read_uleb128(&cursor), error_callback, data,
                               &resolved))
                return 0;
            base = resolved;
            continue;
        }
        // Both ends are address table indexes. The two operands are read before either is
        // resolved, in the order they are stored.
        case 2: {
            uint64_t first = dwarf_read_uleb128(&cursor);
            uint64_t second = dwarf_read_uleb128(&cursor);
            if (!resolve_index(sections, unit, big_endian, first, error_callback, data, &low) ||
                !resolve_index(sections, unit, big_endian, second, error_callback, data, &high))
                return 0;
            break;
        }
        // The start is an index, but the second operand is a length in bytes, so it is added to
        // the resolved start.
        case 3: {
            uint64_t first = dwarf_read_uleb128(&cursor);
            uint64_t length = dwarf_read_uleb128(&cursor);
            if (!resolve_index(sections, unit, big_endian, first, error_callback, data, &low))
                return 0;
            high = low + static_cast<uintptr_t>(length);
            break;
        }
        // The only kind whose two ends are offsets from the current base. They need separate
        // statements, because each read moves the cursor.
        case 4:
            low = static_cast<uintptr_t>(base + dwarf_read_uleb128(&cursor));
            high = static_cast<uintptr_t>(base + dwarf_read_uleb128(&cursor));
            break;
        // Like kind 1, but the new base stands in the list itself as a full address.
        case 5:
            base = dwarf_read_address(&cursor, unit->address_size);
            continue;
        // Both ends are full addresses; the current base plays no part.
        case 6:
            low = static_cast<uintptr_t>(dwarf_read_address(&cursor, unit->address_size));
            high = static_cast<uintptr_t>(dwarf_read_address(&cursor, unit->address_size));
            break;
        // A full start address followed by a length.
        case 7:
            low = static_cast<uintptr_t>(dwarf_read_address(&cursor, unit->address_size));
            high = low + static_cast<uintptr_t>(dwarf_read_uleb128(&cursor));
            break;
        default:
            // Operand sizes depend on the kind, so after an unknown one the next entry cannot be
            // found and the list is given up.
            dwarf_cursor_error(&cursor, "unrecognized DW_RLE value", -1);
            return 0;
        }
        // One test serves the operands of every kind that yields a range, before any of them
        // reaches the vector.
        if (cursor.underflow_reported)
            return 0;
        // The load address is added only here, so base and the resolved addresses stay as the file
        // gives them.
        if (!add(state, owner, low + load_address, high + load_address, error_callback, data, vector))
            return 0;
    }
}

}  // namespace

void dwarf_note_pc_attribute(int name, const dwarf_form_value* value, dwarf_pc_range* range)
{
    if (name == DW_AT_low_pc) {
        // Values of other kinds are ignored, leaving have_low at 0 as if the attribute were
        // absent.
        if (value->kind == dwarf_value_address || value->kind == dwarf_value_address_index) {
            range->low = value->number;
            range->have_low = 1;
            range->low_is_index = value->kind == dwarf_value_address_index;
        }
    } else if (name == DW_AT_high_pc) {
        if (value->kind == dwarf_value_address || value->kind == dwarf_value_unsigned ||
            value->kind == dwarf_value_address_index) {
            range->high = value->number;
            range->have_high = 1;
            // A high_pc of plain unsigned kind is a size counted from low_pc, not an address. The
            // sum has to wait, because low_pc may still be unread or only an index.
            range->high_is_relative = value->kind == dwarf_value_unsigned;
            range->high_is_index = value->kind == dwarf_value_address_index;
        }
    } else if (name == DW_AT_ranges) {
        if (value->kind == dwarf_value_unsigned || value->kind == dwarf_value_section_offset ||
            value->kind == dwarf_value_range_list_index) {
            range->ranges = value->number;
            range->have_ranges = 1;
            // Tells read_rnglists whether the number is an index into the offset table or an
            // offset into the section.
            range->ranges_is_index = value->kind == dwarf_value_range_list_index;
        }
    }
}

// Turns the noted attributes into ranges and passes each to add. Call it once all attributes of
// the unit entry have been read, since indexes need addr_base and rnglists_base.
int dwarf_collect_ranges(stack_trace_state* state, const dwarf_sections* sections, uintptr_t load_address,
                         int big_endian, const dwarf_unit* unit, uint64_t base_address, const dwarf_pc_range* range,
                         dwarf_add_range_function add, void* owner, stack_trace_error_callback error_callback,
                         void* data, stack_trace_vector* vector)
{
    // A low and high pair takes precedence over a range list. With low 0x1000, a relative high of
    // 0x30 and load address 0x400000, the range is [0x401000, 0x401030).
    if (range->have_low && range->have_high) {
        uintptr_t low = static_cast<uintptr_t>(range->low);
        uintptr_t high = static_cast<uintptr_t>(range->high);
        if (range->low_is_index && !resolve_index(sections, unit, big_endian, range->low, error_callback, data, &low))
            return 0;
        if (range->high_is_index &&
            !resolve_index(sections, unit, big_endian, range->high, error_callback, data, &high))
            return 0;
        // Comes after low has been resolved; adding an index instead of the address would give a
        // meaningless end.
        if (range->high_is_relative)
            high += low;
        return add(state, owner, low + load_address, high + load_address, error_callback, data, vector);
    }
    // Having no range is no error. An entry with only a low_pc ends here too and adds nothing.
    if (!range->have_ranges)
        return 1;
    // Version 5 moved range lists to another section with another encoding, so the unit's version
    // picks the reader.
    if (unit->version < 5)
        return read_debug_ranges(state, sections, load_address, big_endian, unit, base_address, range->ranges, add,
                                 owner, error_callback, data, vector);
    return read_rnglists(state, sections, load_address, big_endian, unit, base_address, range, add, owner,
                         error_callback, data, vector);
}

int dwarf_append_unit_range(stack_trace_state* state, void* unit, uintptr_t low, uintptr_t high,
                            stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector)
{
    // Guards the view of the vector as range_record entries, but checks the size only; the field
    // order has to be kept by hand.
    static_assert(sizeof(range_record) == sizeof(dwarf_unit_range));
    return append_range(state, unit, low, high, error_callback, data, vector);
}

int dwarf_append_function_range(stack_trace_state* state, void* function, uintptr_t low, uintptr_t high,
                                stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector)
{
    static_assert(sizeof(range_record) == sizeof(dwarf_function_range));
    return append_range(state, function, low, high, error_callback, data, vector);
}
