// Attribute values by form, and resolving string and address indexes.
#include <string.h>

#include "dwarf_reader.h"

namespace {

// Turns the encoded form of an attribute into a kind and a value, and resolves the kinds that are
// only indexes. Reading a form moves the cursor past the attribute's bytes, so even unwanted
// attributes must be read to reach the next one. Strings are not copied: results point into the
// section data, which must outlive them. Index kinds come back unresolved because they need a base
// offset; the two resolve functions take that base and look the entry up in its section.
void set(dwarf_form_value* value, dwarf_value_kind kind, uint64_t number)
{
    value->kind = kind;
    value->number = number;
}

// Steps over a block whose length has just been read. The contents are not kept, and the value
// records only the kind with number 0.
int skip_block(dwarf_cursor* cursor, uint64_t length, dwarf_form_value* value, dwarf_value_kind kind)
{
    set(value, kind, 0);
    return dwarf_skip(cursor, static_cast<size_t>(length));
}

// Finds a string by its offset in a string section. The cursor is not moved; it only supplies the
// place and callback for the error message.
int string_at(dwarf_cursor* cursor, const unsigned char* section, size_t size, uint64_t offset, const char* message,
              dwarf_form_value* value)
{
    // Must come before the memchr call, whose size argument would wrap for an offset past the end.
    if (offset >= size) {
        dwarf_cursor_error(cursor, message, 0);
        return 0;
    }
    // The string must end inside its section.
    if (memchr(section + offset, 0, size - static_cast<size_t>(offset)) == nullptr) {
        dwarf_cursor_error(cursor, message, 0);
        return 0;
    }
    value->kind = dwarf_value_string;
    value->string = reinterpret_cast<const char*>(section + offset);
    return 1;
}

// Handles a string stored among the attributes themselves.
int inline_string(dwarf_cursor* cursor, dwarf_form_value* value)
{
    const void* end = memchr(cursor->position, 0, cursor->left);
    if (end == nullptr) {
        // Asking for one byte more than is left fails on purpose, so a missing terminator is
        // reported as an ordinary underflow.
        dwarf_skip(cursor, cursor->left + 1);
        return 0;
    }
    value->kind = dwarf_value_string;
    value->string = reinterpret_cast<const char*>(cursor->position);
    // The extra 1 steps over the terminating zero.
    return dwarf_skip(cursor, static_cast<size_t>(static_cast<const unsigned char*>(end) - cursor->position) + 1);
}

}  // namespace

// Reads one attribute value. IMPLICIT_CONSTANT comes from the abbreviation and matters only for
// the form that stores nothing in the entry. ADDRESS_SIZE, VERSION and IS_DWARF64 decide how many
// bytes some forms occupy, so a wrong one puts all following reads out of step. ALTERNATE may be
// null.
int dwarf_read_form_value(int form, int64_t implicit_constant, dwarf_cursor* cursor, int is_dwarf64, int version,
                          int address_size, const dwarf_sections* sections, const dwarf_module* alternate,
                          dwarf_form_value* value)
{
    const bool ok_before = !cursor->underflow_reported;
    // Captures by reference, so each call sees the flag as it is after the read. A cursor that had
    // already run out before this call fails too, since its zeros are not data.
    auto done = [&]() { return ok_before && !cursor->underflow_reported ? 1 : 0; };
    switch (form) {
    case 0x01:
        set(value, dwarf_value_address, dwarf_read_address(cursor, address_size));
        return done();
    case 0x03:
        return skip_block(cursor, dwarf_read_u16(cursor), value, dwarf_value_block);
    case 0x04:
        return skip_block(cursor, dwarf_read_u32(cursor), value, dwarf_value_block);
    case 0x09:
        return skip_block(cursor, dwarf_read_uleb128(cursor), value, dwarf_value_block);
    case 0x0a:
        return skip_block(cursor, dwarf_read_u8(cursor), value, dwarf_value_block);
    case 0x05:
        set(value, dwarf_value_unsigned, dwarf_read_u16(cursor));
        return done();
    case 0x06:
        set(value, dwarf_value_unsigned, dwarf_read_u32(cursor));
        return done();
    case 0x07:
        set(value, dwarf_value_unsigned, dwarf_read_u64(cursor));
        return done();
    case 0x0b:
    case 0x0c:
        set(value, dwarf_value_unsigned, dwarf_read_u8(cursor));
        return done();
    case 0x08:
        return inline_string(cursor, value);
    case 0x0d:
        value->kind = dwarf_value_signed;
        value->signed_number = dwarf_read_sleb128(cursor);
        return done();
    case 0x0e: {
        uint64_t offset = dwarf_read_offset(cursor, is_dwarf64);
        // After an underflow the offset is 0, which would otherwise be looked up as a real string.
        if (!done())
            return 0;
        return string_at(cursor, sections->data[debug_str], sections->size[debug_str], offset,
                         "DW_FORM_strp out of range", value);
    }
    case 0x0f:
        set(value, dwarf_value_unsigned, dwarf_read_uleb128(cursor));
        return done();
    // Version 2 stores this reference with the size of an address; other versions use the offset
    // size of the unit.
    case 0x10:
        set(value, dwarf_value_info_reference,
            version == 2 ? dwarf_read_address(cursor, address_size) : dwarf_read_offset(cursor, is_dwarf64));
        return done();
    case 0x11:
        set(value, dwarf_value_unit_reference, dwarf_read_u8(cursor));
        return done();
    case 0x12:
        set(value, dwarf_value_unit_reference, dwarf_read_u16(cursor));
        return done();
    case 0x13:
        set(value, dwarf_value_unit_reference, dwarf_read_u32(cursor));
        return done();
    case 0x14:
        set(value, dwarf_value_unit_reference, dwarf_read_u64(cursor));
        return done();
    case 0x15:
        set(value, dwarf_value_unit_reference, dwarf_read_uleb128(cursor));
        return done();
    // The real form is stored in front of the value, and the call below reads the value with it.
    case 0x16: {
        int indirect = static_cast<int>(dwarf_read_uleb128(cursor));
        if (!done())
            return 0;
        // The constant for this form belongs in the abbreviation, and an indirect form has none
        // there to pass on.
        if (indirect == DW_FORM_implicit_const) {
            dwarf_cursor_error(cursor, "DW_FORM_indirect to DW_FORM_implicit_const", 0);
            return 0;
        }
        // Refusing a second indirection limits the recursion to one level, whatever the input
        // holds.
        if (indirect == 0x16) {
            dwarf_cursor_error(cursor, "unrecognized DWARF form", -1);
            return 0;
        }
        return dwarf_read_form_value(indirect, 0, cursor, is_dwarf64, version, address_size, sections, alternate,
                                     value);
    }
    case 0x17:
        set(value, dwarf_value_section_offset, dwarf_read_offset(cursor, is_dwarf64));
        return done();
    case 0x18:
        return skip_block(cursor, dwarf_read_uleb128(cursor), value, dwarf_value_expression);
    // The presence of the attribute is its value: no bytes are read and the number is 1.
    case 0x19:
        set(value, dwarf_value_unsigned, 1);
        return 1;
    case 0x1a:
        set(value, dwarf_value_string_index, dwarf_read_uleb128(cursor));
        return done();
    case 0x1b:
        set(value, dwarf_value_address_index, dwarf_read_uleb128(cursor));
        return done();
    case 0x1c:
        set(value, dwarf_value_section_offset, dwarf_read_u32(cursor));
        return done();
    case 0x1d:
    case 0x1f21: {
        uint64_t offset = dwarf_read_offset(cursor, is_dwarf64);
        if (!done())
            return 0;
        // The offset has been read by now, so the cursor is in step even without an alternate
        // module. The value is then of kind none, which counts as success.
        if (alternate == nullptr) {
            set(value, dwarf_value_none, 0);
            return 1;
        }
        return string_at(cursor, alternate->sections.data[debug_str], alternate->sections.size[debug_str], offset,
                         "DW_FORM_strp_sup out of range", value);
    }
    // This block has a fixed size of 16 bytes, with no length in front.
    case 0x1e:
        return skip_block(cursor, 16, value, dwarf_value_block);
    case 0x1f: {
        uint64_t offset = dwarf_read_offset(cursor, is_dwarf64);
        if (!done())
            return 0;
        return string_at(cursor, sections->data[debug_line_str], sections->size[debug_line_str], offset,
                         "DW_FORM_line_strp out of range", value);
    }
    case 0x20:
        set(value, dwarf_value_type_reference, dwarf_read_u64(cursor));
        return done();
    // Reads nothing from the cursor; the value is the constant given by the caller.
    case 0x21:
        value->kind = dwarf_value_unsigned;
        value->signed_number = implicit_constant;
        return 1;
    case 0x22:
        set(value, dwarf_value_section_offset, dwarf_read_uleb128(cursor));
        return done();
    case 0x23:
        set(value, dwarf_value_range_list_index, dwarf_read_uleb128(cursor));
        return done();
    case 0x24:
        set(value, dwarf_value_section_offset, dwarf_read_u64(cursor));
        return done();
    case 0x25:
        set(value, dwarf_value_string_index, dwarf_read_u8(cursor));
        return done();
    case 0x26:
        set(value, dwarf_value_string_index, dwarf_read_u16(cursor));
        return done();
    // A 3-byte index, the one width here without a native integer type.
    case 0x27:
        set(value, dwarf_value_string_index, dwarf_read_u24(cursor));
        return done();
    case 0x28:
        set(value, dwarf_value_string_index, dwarf_read_u32(cursor));
        return done();
    case 0x29:
        set(value, dwarf_value_address_index, dwarf_read_u8(cursor));
        return done();
    case 0x2a:
        set(value, dwarf_value_address_index, dwarf_read_u16(cursor));
        return done();
    case 0x2b:
        set(value, dwarf_value_address_index, dwarf_read_u24(cursor));
        return done();
    case 0x2c:
        set(value, dwarf_value_address_index, dwarf_read_u32(cursor));
        return done();
    case 0x1f01:
    case 0x1f02:
        set(value, dwarf_value_section_offset, dwarf_read_uleb128(cursor));
        return done();
    case 0x1f20: {
        uint64_t offset = dwarf_read_offset(cursor, is_dwarf64);
        if (!done())
            return 0;
        // As with alternate strings, a missing module gives kind none and not an error. Otherwise
        // the offset is handed back as a reference, without being checked against that module
        // here.
        if (alternate == nullptr)
            set(value, dwarf_value_none, 0);
        else
            set(value, dwarf_value_alternate_info_reference, offset);
        return 1;
    }
    // The size of an unknown form is unknown as well, so the attributes after it cannot be reached
    // and reading has to stop.
    default:
        dwarf_cursor_error(cursor, "unrecognized DWARF form", -1);
        return 0;
    }
}

// Gives the string for a direct or an indexed string value. For an index, the entry in
// .debug_str_offsets holds the offset of the text in .debug_str.
int dwarf_resolve_string(const dwarf_sections* sections, int is_dwarf64, int big_endian, uint64_t str_offsets_base,
                         const dwarf_form_value* value, stack_trace_error_callback error_callback, void* data,
                         const char** string)
{
    if (value->kind == dwarf_value_string) {
        *string = value->string;
        return 1;
    }
    // Other kinds succeed and leave *STRING untouched, so the caller should set it beforehand.
    if (value->kind != dwarf_value_string_index)
        return 1;
    uint64_t width = is_dwarf64 ? 8 : 4;
    uint64_t size = sections->size[debug_str_offsets];
    // The first test keeps the multiplication and addition from overflowing, the second keeps the
    // subtraction from wrapping, and the third demands a whole entry. With base 8, width 4 and
    // index 3 the entry starts at 20, so the section needs at least 24 bytes.
    if (value->number > (UINT64_MAX - str_offsets_base) / width || str_offsets_base + value->number * width > size ||
        size - (str_offsets_base + value->number * width) < width) {
        error_callback(data, "DW_FORM_strx value out of range", 0);
        return 0;
    }
    uint64_t entry = str_offsets_base + value->number * width;
    // A cursor for a single read. It starts at the section's beginning but is positioned on the
    // entry, so an error names the place within the section.
    dwarf_cursor cursor{".debug_str_offsets",
                        sections->data[debug_str_offsets],
                        sections->data[debug_str_offsets] + entry,
                        static_cast<size_t>(size - entry),
                        big_endian,
                        error_callback,
                        data,
                        0};
    uint64_t offset = dwarf_read_offset(&cursor, is_dwarf64);
    size_t strings = sections->size[debug_str];
    // The text must begin and end inside .debug_str, because callers receive a plain C string.
    if (offset >= strings ||
        memchr(sections->data[debug_str] + offset, 0, strings - static_cast<size_t>(offset)) == nullptr) {
        dwarf_cursor_error(&cursor, "DW_FORM_strx offset out of range", 0);
        return 0;
    }
    *string = reinterpret_cast<const char*>(sections->data[debug_str] + offset);
    return 1;
}

// Looks up entry INDEX of the address table that starts at ADDR_BASE in .debug_addr. Entries are
// ADDRESS_SIZE bytes wide.
int dwarf_resolve_address_index(const dwarf_sections* sections, uint64_t addr_base, int address_size, int big_endian,
                                uint64_t index, stack_trace_error_callback error_callback, void* data,
                                uintptr_t* address)
{
    uint64_t size = sections->size[debug_addr];
    uint64_t width = static_cast<uint64_t>(address_size);
    // The entry ends inside the section: index + 1 entries fit after the base.
    if (width == 0 || addr_base > size || index >= (size - addr_base) / width) {
        error_callback(data, "DW_FORM_addrx value out of range", 0);
        return 0;
    }
    // Cannot overflow, because the check above has placed the whole entry inside the section. With
    // 24 bytes, base 8 and width 8 there are 2 entries: index 1 starts at 16, and index 2 has been
    // refused.
    uint64_t entry = addr_base + index * width;
    dwarf_cursor cursor{".debug_addr",
                        sections->data[debug_addr],
                        sections->data[debug_addr] + entry,
                        static_cast<size_t>(size - entry),
                        big_endian,
                        error_callback,
                        data,
                        0};
    *address = static_cast<uintptr_t>(dwarf_read_address(&cursor, address_size));
    return cursor.underflow_reported ? 0 : 1;
}
