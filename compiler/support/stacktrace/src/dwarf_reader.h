// DWARF reader of the stack-trace reader: units, abbreviations, attribute
// forms, address ranges, line programs and function records.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "allocator.h"
#include "elf_reader.h"

// Start and size of each section, indexed by the debug section constants. Cursors and units point
// into these bytes.
struct dwarf_sections {
    const unsigned char* data[debug_section_count];
    size_t size[debug_section_count];
};

// Reading position in one section. A plain copy is an independent cursor over the same bytes,
// which is how read_units walks a unit while its outer cursor moves on.
struct dwarf_cursor {
    const char* section_name;
    const unsigned char* start;
    const unsigned char* position;
    // Bytes this cursor may still read. It can be set below the section's rest to confine reading
    // to one unit.
    size_t left;
    int big_endian;
    stack_trace_error_callback error_callback;
    void* data;
    // Lets callers read several fields in a row and test once afterwards, before they use the
    // values.
    int underflow_reported;
};

void dwarf_cursor_error(dwarf_cursor* cursor, const char* message, int errnum);
int dwarf_skip(dwarf_cursor* cursor, size_t n);
uint8_t dwarf_read_u8(dwarf_cursor* cursor);
uint16_t dwarf_read_u16(dwarf_cursor* cursor);
uint32_t dwarf_read_u24(dwarf_cursor* cursor);
uint32_t dwarf_read_u32(dwarf_cursor* cursor);
uint64_t dwarf_read_u64(dwarf_cursor* cursor);
uint64_t dwarf_read_offset(dwarf_cursor* cursor, int is_dwarf64);
// The size is the unit's address_size, which can differ from the size of uintptr_t here.
uint64_t dwarf_read_address(dwarf_cursor* cursor, int size);
uint64_t dwarf_read_uleb128(dwarf_cursor* cursor);
int64_t dwarf_read_sleb128(dwarf_cursor* cursor);
// Reads an initial length; sets *IS_DWARF64 for the 64-bit form.
uint64_t dwarf_read_initial_length(dwarf_cursor* cursor, int* is_dwarf64);

// Says how the payload of a dwarf_form_value is to be understood. The index kinds need a base from
// the unit before they mean an address, a string or a list.
enum dwarf_value_kind {
    dwarf_value_none,
    dwarf_value_address,
    dwarf_value_address_index,
    dwarf_value_unsigned,
    dwarf_value_signed,
    dwarf_value_string,
    dwarf_value_string_index,
    dwarf_value_unit_reference,
    dwarf_value_info_reference,
    dwarf_value_alternate_info_reference,
    dwarf_value_section_offset,
    dwarf_value_type_reference,
    dwarf_value_range_list_index,
    dwarf_value_block,
    dwarf_value_expression,
};

// An attribute value as read, before indexes are resolved. Look at kind before picking a union
// member; a value set to {} has kind dwarf_value_none.
struct dwarf_form_value {
    dwarf_value_kind kind;
    union {
        uint64_t number;
        int64_t signed_number;
        const char* string;
    };
};

struct dwarf_abbrev_attr {
    int name;
    int form;
    // Value stored in the abbreviation itself and handed to dwarf_read_form_value with the form,
    // for attributes that take no bytes in the entry.
    int64_t implicit_constant;
};

// Layout shared by all entries with the same code: tag, attributes in reading order, and whether a
// child list follows.
struct dwarf_abbrev {
    uint64_t code;
    int tag;
    int has_children;
    size_t attr_count;
    // Separate allocation of attr_count elements, or null; free_units releases it before the
    // table.
    dwarf_abbrev_attr* attrs;
};

struct dwarf_abbrev_table {
    size_t count;
    dwarf_abbrev* abbrevs;
};

struct dwarf_line;
struct dwarf_function_range;

// One unit of .debug_info. dwarf_load_module fills in the header, names and bases, while the line
// and function tables stay empty until a lookup first needs them.
struct dwarf_unit {
    // First entry after the header; unit_data_length counts from here and unit_data_offset is its
    // distance from the unit's start.
    const unsigned char* unit_data;
    size_t unit_data_length;
    size_t unit_data_offset;
    // Together with high_offset the half-open span of the unit in .debug_info, header and length
    // field included.
    uint64_t low_offset;
    uint64_t high_offset;
    int version;
    int is_dwarf64;
    int address_size;
    // Offsets below come from the unit's first entry and stay 0 if the attribute is missing.
    uint64_t line_offset;
    uint64_t str_offsets_base;
    uint64_t addr_base;
    uint64_t rnglists_base;
    const char* file_name;
    const char* comp_dir;
    // Filled on demand by absolute_file_name; it may be the same pointer as file_name, so it
    // cannot be freed blindly.
    const char* absolute_file_name;
    dwarf_abbrev_table abbrevs;
    // Null until read, all ones if reading failed, else the rows. The counts and functions are
    // valid only once this is set to a real table.
    dwarf_line* lines;
    size_t line_count;
    dwarf_function_range* functions;
    size_t function_count;
};

// Map entry for [low, high) with the load address already added. One unit can have many entries.
// It has to match range_record in dwarf_ranges.cpp field by field.
struct dwarf_unit_range {
    uintptr_t low;
    uintptr_t high;
    dwarf_unit* unit;
};

// Collects the pc attributes of one entry in whatever order they come. It must start zeroed, and
// each number counts only if its have flag is set.
struct dwarf_pc_range {
    uint64_t low;
    int have_low;
    int low_is_index;
    uint64_t high;
    int have_high;
    // The high value is a size to be added to the resolved low.
    int high_is_relative;
    int high_is_index;
    uint64_t ranges;
    int have_ranges;
    int ranges_is_index;
};

// Everything needed to answer lookups for one loaded file. Modules form a list headed by
// state->lookup_data, which dwarf_pc_info walks in order.
struct dwarf_module {
    dwarf_module* next;
    dwarf_module* alternate;
    uintptr_t load_address;
    // Sorted by dwarf_unit_range_order, with one more entry after address_map_count whose ends are
    // all ones.
    dwarf_unit_range* address_map;
    size_t address_map_count;
    dwarf_unit** units;
    size_t unit_count;
    dwarf_sections sections;
    int big_endian;
    stack_trace_vector function_vector;
};

// A row is valid from its pc up to the pc of the next row, so the rows must be sorted by pc.
struct dwarf_line {
    uintptr_t pc;
    const char* file;
    int line;
    int index;
};

// A function or an inlined call. For an inlined call, call_file and call_line give the place in
// the enclosing function where it was made.
struct dwarf_function {
    const char* name;
    const char* call_file;
    int call_line;
    // Ranges of calls inlined directly in this one, searched with dwarf_find_covering; deeper
    // calls hang from their own function records.
    dwarf_function_range* inlined;
    size_t inlined_count;
};

// Searched by the same template as the unit map, so it needs the same order and a terminating
// entry. Its fields must match range_record too.
struct dwarf_function_range {
    uintptr_t low;
    uintptr_t high;
    dwarf_function* function;
};

// Filled by dwarf_read_line_program and then needed by dwarf_read_unit_functions, so it is freed
// only after both.
struct dwarf_line_header {
    int address_size;
    unsigned min_insn_len;
    unsigned max_ops_per_insn;
    int line_base;
    unsigned line_range;
    unsigned opcode_base;
    const unsigned char* opcode_lengths;
    size_t dirs_count;
    const char** dirs;
    size_t filenames_count;
    const char** filenames;
};

// Adds [LOW, HIGH) of OWNER to VECTOR, merging with an adjacent last entry.
using dwarf_add_range_function = int (*)(stack_trace_state* state, void* owner, uintptr_t low, uintptr_t high,
                                         stack_trace_error_callback error_callback, void* data,
                                         stack_trace_vector* vector);

// Returns 1 with the module linked into the state and *lookup set, or 0 with everything it
// allocated freed again. module_out may be null.
int dwarf_load_module(stack_trace_state* state, uintptr_t load_address, const dwarf_sections* sections, int big_endian,
                      dwarf_module* alternate, stack_trace_error_callback error_callback, void* data,
                      stack_trace_lookup_function* lookup, dwarf_module** module_out);

int dwarf_read_form_value(int form, int64_t implicit_constant, dwarf_cursor* cursor, int is_dwarf64, int version,
                          int address_size, const dwarf_sections* sections, const dwarf_module* alternate,
                          dwarf_form_value* value);
int dwarf_resolve_string(const dwarf_sections* sections, int is_dwarf64, int big_endian, uint64_t str_offsets_base,
                         const dwarf_form_value* value, stack_trace_error_callback error_callback, void* data,
                         const char** string);
int dwarf_resolve_address_index(const dwarf_sections* sections, uint64_t addr_base, int address_size, int big_endian,
                                uint64_t index, stack_trace_error_callback error_callback, void* data,
                                uintptr_t* address);
// Records a low_pc, high_pc or ranges attribute in RANGE.
void dwarf_note_pc_attribute(int name, const dwarf_form_value* value, dwarf_pc_range* range);
// Returns 1 also if there was nothing to add; 0 stands for damaged data or a failed add.
int dwarf_collect_ranges(stack_trace_state* state, const dwarf_sections* sections, uintptr_t load_address,
                         int big_endian, const dwarf_unit* unit, uint64_t base_address, const dwarf_pc_range* range,
                         dwarf_add_range_function add, void* owner, stack_trace_error_callback error_callback,
                         void* data, stack_trace_vector* vector);
int dwarf_append_unit_range(stack_trace_state* state, void* unit, uintptr_t low, uintptr_t high,
                            stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector);
int dwarf_append_function_range(stack_trace_state* state, void* function, uintptr_t low, uintptr_t high,
                                stack_trace_error_callback error_callback, void* data, stack_trace_vector* vector);
int dwarf_read_abbrevs(stack_trace_state* state, uint64_t offset, const dwarf_sections* sections, int big_endian,
                       stack_trace_error_callback error_callback, void* data, dwarf_abbrev_table* table);
const dwarf_abbrev* dwarf_find_abbrev(const dwarf_abbrev_table* table, uint64_t code,
                                      stack_trace_error_callback error_callback, void* data);

// Reads the abbreviation code of the entry at CURSOR and finds it in TABLE.
enum class dwarf_entry_read {
    // The three outcomes are kept apart because the end of a sibling list is normal and must not
    // be taken for damage.
    entry,
    end_of_siblings,
    failed
};
dwarf_entry_read dwarf_read_entry(dwarf_cursor* cursor, const dwarf_abbrev_table* table,
                                  stack_trace_error_callback error_callback, void* data, const dwarf_abbrev** abbrev);

// Reads the unit's line program; 1 with *LINES and *COUNT set, or 0.
int dwarf_read_line_program(stack_trace_state* state, dwarf_module* module, dwarf_unit* unit, dwarf_line_header* header,
                            stack_trace_error_callback error_callback, void* data, dwarf_line** lines, size_t* count);
void dwarf_free_line_header(stack_trace_state* state, dwarf_line_header* header,
                            stack_trace_error_callback error_callback, void* data);
// Reads the unit's function records; 1 with *FUNCTIONS and *COUNT set.
int dwarf_read_unit_functions(stack_trace_state* state, dwarf_module* module, dwarf_unit* unit,
                              const dwarf_line_header* header, stack_trace_error_callback error_callback, void* data,
                              dwarf_function_range** functions, size_t* count);
// The name of the DIE at OFFSET (within UNIT's section), following
// specification and abstract-origin chains up to a bounded depth.
const char* dwarf_name_at_offset(dwarf_module* module, dwarf_unit* unit, uint64_t offset, int is_alternate,
                                 stack_trace_error_callback error_callback, void* data, int depth);
dwarf_unit* dwarf_unit_by_offset(dwarf_module* module, uint64_t offset);

int dwarf_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                  stack_trace_error_callback error_callback, void* data);
int dwarf_lookup_in_module(stack_trace_state* state, dwarf_module* module, uintptr_t pc,
                           stack_trace_frame_callback frame_callback, stack_trace_error_callback error_callback,
                           void* data, int* found);

// Finds the entry whose range holds PC among ENTRIES sorted by low, as the
// unit and function maps need: the greatest low not above PC, then the
// first range of that low (widest first) whose high is above PC.
template <typename Entry>
Entry* dwarf_find_covering(Entry* entries, size_t count, uintptr_t pc)
{
    // The count leaves out the terminating entry, but the search reads it: for the last entry,
    // entries[mid + 1] is entries[count], whose low must not be below any pc asked for.
    if (count == 0)
        return nullptr;
    size_t lo = 0;
    size_t hi = count;
    Entry* hit = nullptr;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        Entry* entry = &entries[mid];
        if (pc < entry->low) {
            // A pc equal to the next low does not move the search on; the loop after it steps
            // forward over such entries.
            hi = mid;
        } else if (pc > entries[mid + 1].low) {
            lo = mid + 1;
        } else {
            hit = entry;
            break;
        }
    }
    if (hit == nullptr)
        return nullptr;
    // Moves to the last entry whose low equals pc. If pc lies above the low, the search has
    // already ended on the last entry of that low.
    while (hit < entries + count - 1 && hit[1].low == pc)
        ++hit;
    uintptr_t low = hit->low;
    // Walks back from the narrowest range to wider ones. With [0x100, 0x200) before [0x100,
    // 0x140), pc 0x120 gives the second and pc 0x180 the first.
    for (Entry* candidate = hit;; --candidate) {
        if (candidate->high > pc)
            return candidate;
        // Stops at a smaller low. A wider range that starts earlier is not tried, even if it holds
        // the pc.
        if (candidate == entries || candidate[-1].low != low)
            return nullptr;
    }
}

// Orders ranges by low address, the wider of equal lows first; 0 when
// both ends are equal.
inline int dwarf_compare_ranges(uintptr_t x_low, uintptr_t x_high, uintptr_t y_low, uintptr_t y_high)
{
    if (x_low != y_low)
        return x_low < y_low ? -1 : 1;
    // Reversed on purpose: [0x100, 0x200) sorts before [0x100, 0x140), which dwarf_find_covering
    // needs to meet the narrower one first on its way back.
    if (x_high != y_high)
        return x_high > y_high ? -1 : 1;
    return 0;
}

void stack_trace_sort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));

// DWARF constants the reader uses.
enum : int {
    // These numbers are compared with those read from the debug sections, so they are fixed by the
    // format and must not be renumbered.
    DW_TAG_entry_point = 0x03,
    DW_TAG_compile_unit = 0x11,
    DW_TAG_inlined_subroutine = 0x1d,
    DW_TAG_subprogram = 0x2e,
    DW_TAG_skeleton_unit = 0x4a,
    DW_AT_name = 0x03,
    DW_AT_stmt_list = 0x10,
    DW_AT_low_pc = 0x11,
    DW_AT_high_pc = 0x12,
    DW_AT_comp_dir = 0x1b,
    DW_AT_abstract_origin = 0x31,
    DW_AT_specification = 0x47,
    DW_AT_ranges = 0x55,
    DW_AT_call_file = 0x58,
    DW_AT_call_line = 0x59,
    DW_AT_linkage_name = 0x6e,
    DW_AT_str_offsets_base = 0x72,
    DW_AT_addr_base = 0x73,
    DW_AT_rnglists_base = 0x74,
    // Lies in the range DWARF leaves to vendors, unlike the attributes above.
    DW_AT_MIPS_linkage_name = 0x2007,
    DW_FORM_ref_sig8 = 0x20,
    DW_FORM_implicit_const = 0x21,
};
