// Building a module's DWARF data: unit headers, abbreviations and the map
// from addresses to units.
#include <string.h>

#include "dwarf_reader.h"

namespace {

// Carries what stays the same during one module's scan, so the recursion passes only the cursor
// and the depth. The unit field is the exception: read_units sets it before each call of
// scan_unit_ranges.
struct unit_scan {
    stack_trace_state* state;
    const dwarf_sections* sections;
    uintptr_t load_address;
    int big_endian;
    dwarf_module* alternate;
    dwarf_unit* unit;
    stack_trace_error_callback error_callback;
    void* data;
    stack_trace_vector* address_map;
};

// Sort order of the address map. dwarf_find_covering relies on ascending lows with the wider of
// equal lows first; identical ranges are ordered by line program offset, so the result does not
// hang on the input order.
int dwarf_unit_range_order(const void* a, const void* b)
{
    auto* x = static_cast<const dwarf_unit_range*>(a);
    auto* y = static_cast<const dwarf_unit_range*>(b);
    if (int order = dwarf_compare_ranges(x->low, x->high, y->low, y->high))
        return order;
    // A null unit counts as offset 0.
    uint64_t xo = x->unit != nullptr ? x->unit->line_offset : 0;
    uint64_t yo = y->unit != nullptr ? y->unit->line_offset : 0;
    if (xo != yo)
        return xo < yo ? -1 : 1;
    return 0;
}

bool is_unit_tag(int tag) { return tag == DW_TAG_compile_unit || tag == DW_TAG_skeleton_unit; }

// Scans DIEs from CURSOR for address ranges; false on failure.
bool scan_unit_ranges(unit_scan& scan, dwarf_cursor* cursor, int depth)
{
    dwarf_unit* unit = scan.unit;
    // Running out of bytes ends the scan as success, just like the entry that closes a sibling
    // list.
    while (cursor->left > 0) {
        const dwarf_abbrev* abbrev = nullptr;
        switch (dwarf_read_entry(cursor, &unit->abbrevs, scan.error_callback, scan.data, &abbrev)) {
        case dwarf_entry_read::failed:
            return false;
        case dwarf_entry_read::end_of_siblings:
            // Ends one nesting level: the caller's loop goes on with the sibling after the parent
            // entry.
            return true;
        case dwarf_entry_read::entry:
            break;
        }
        bool is_unit = is_unit_tag(abbrev->tag);
        dwarf_pc_range range{};
        dwarf_form_value name{};
        dwarf_form_value comp_dir{};
        // Each attribute has to be read even if its value is not wanted, because entries carry no
        // length and reading is what moves the cursor to the next one.
        for (size_t i = 0; i < abbrev->attr_count; ++i) {
            const dwarf_abbrev_attr& attr = abbrev->attrs[i];
            dwarf_form_value value{};
            if (!dwarf_read_form_value(attr.form, attr.implicit_constant, cursor, unit->is_dwarf64, unit->version,
                                       unit->address_size, scan.sections, scan.alternate, &value))
                return false;
            if (attr.name == DW_AT_low_pc || attr.name == DW_AT_high_pc || attr.name == DW_AT_ranges) {
                // Any tag may record a range here, but only units and subprograms turn it into map
                // entries further down.
                dwarf_note_pc_attribute(attr.name, &value, &range);
                continue;
            }
            if (!is_unit)
                continue;
            switch (attr.name) {
            case DW_AT_stmt_list:
                // Older DWARF versions give section offsets in plain data forms, hence the
                // unsigned kind is accepted as well.
                if (value.kind == dwarf_value_unsigned || value.kind == dwarf_value_section_offset)
                    unit->line_offset = value.number;
                break;
            case DW_AT_str_offsets_base:
                if (value.kind == dwarf_value_section_offset)
                    unit->str_offsets_base = value.number;
                break;
            case DW_AT_addr_base:
                if (value.kind == dwarf_value_section_offset)
                    unit->addr_base = value.number;
                break;
            case DW_AT_rnglists_base:
                if (value.kind == dwarf_value_section_offset)
                    unit->rnglists_base = value.number;
                break;
            case DW_AT_name:
                // Only kept for now: the string may be an index that needs str_offsets_base, and
                // that attribute can come later in the same entry.
                name = value;
                break;
            case DW_AT_comp_dir:
                comp_dir = value;
                break;
            default:
                break;
            }
        }
        if (is_unit) {
            // All attributes have been read, so the string offsets base is known. This also has to
            // come before the early return below, or units with a range of their own would lose
            // their names.
            if (!dwarf_resolve_string(scan.sections, unit->is_dwarf64, scan.big_endian, unit->str_offsets_base, &name,
                                      scan.error_callback, scan.data, &unit->file_name) ||
                !dwarf_resolve_string(scan.sections, unit->is_dwarf64, scan.big_endian, unit->str_offsets_base,
                                      &comp_dir, scan.error_callback, scan.data, &unit->comp_dir))
                return false;
        }
        if (is_unit || abbrev->tag == DW_TAG_subprogram) {
            // Base address for the entries of a range list. It stays 0 if the entry has no low_pc,
            // and an indexed low_pc is first looked up in the address table, which needs
            // addr_base.
            uintptr_t base = static_cast<uintptr_t>(range.low);
            if (range.have_low && range.low_is_index &&
                !dwarf_resolve_address_index(scan.sections, unit->addr_base, unit->address_size, scan.big_endian,
                                             range.low, scan.error_callback, scan.data, &base))
                return false;
            if (!dwarf_collect_ranges(scan.state, scan.sections, scan.load_address, scan.big_endian, unit, base, &range,
                                      dwarf_append_unit_range, unit, scan.error_callback, scan.data, scan.address_map))
                return false;
            // The unit's own ranges cover its code, so its children need no visit. Without them
            // the scan goes on and builds the map from the subprograms.
            if (is_unit && (range.have_ranges || (range.have_low && range.have_high)))
                return true;
        }
        // Deep nesting is damage; real programs stay far below this.
        if (abbrev->has_children && (depth >= 256 || !scan_unit_ranges(scan, cursor, depth + 1)))
            return false;
    }
    return true;
}

// Frees what read_units built, also after it stopped halfway. It depends on units being zeroed at
// allocation, since a unit may be in the list before its abbreviations are read.
void free_units(stack_trace_state* state, stack_trace_vector* units, stack_trace_error_callback error_callback,
                void* data)
{
    auto** list = static_cast<dwarf_unit**>(units->base);
    size_t count = units->used / sizeof(dwarf_unit*);
    // With an empty vector the count is 0 and the null base is never read.
    for (size_t i = 0; i < count; ++i) {
        dwarf_unit* unit = list[i];
        for (size_t a = 0; a < unit->abbrevs.count; ++a) {
            if (unit->abbrevs.abbrevs[a].attrs != nullptr)
                stack_trace_free(state, unit->abbrevs.abbrevs[a].attrs,
                                 unit->abbrevs.abbrevs[a].attr_count * sizeof(dwarf_abbrev_attr), error_callback, data);
        }
        if (unit->abbrevs.abbrevs != nullptr)
            stack_trace_free(state, unit->abbrevs.abbrevs, unit->abbrevs.count * sizeof(dwarf_abbrev), error_callback,
                             data);
        stack_trace_free(state, unit, sizeof(dwarf_unit), error_callback, data);
    }
    // The block's full size is the used part plus the spare part, not just the bytes in use.
    if (units->base != nullptr)
        stack_trace_free(state, units->base, units->used + units->spare, error_callback, data);
}

// Reads every unit header and its ranges; false on failure.
bool read_units(unit_scan& scan, stack_trace_vector* units)
{
    const dwarf_sections* sections = scan.sections;
    dwarf_cursor info{".debug_info",
                      sections->data[debug_info],
                      sections->data[debug_info],
                      sections->size[debug_info],
                      scan.big_endian,
                      scan.error_callback,
                      scan.data,
                      0};
    while (info.left > 0) {
        // Kept from before the length field, because unit offsets are measured from the very start
        // of the header.
        const unsigned char* unit_start = info.position;
        int is_dwarf64 = 0;
        uint64_t length = dwarf_read_initial_length(&info, &is_dwarf64);
        if (info.underflow_reported)
            return false;
        // Checked before the unit cursor is cut to this length, so that it cannot reach past the
        // section.
        if (length > info.left) {
            dwarf_cursor_error(&info, "DWARF underflow", 0);
            return false;
        }
        // The copy reads inside this unit while info jumps straight to the next one. Leaving the
        // unit early, by continue or after its first entry, therefore does not disturb the outer
        // loop.
        dwarf_cursor unit_cursor = info;
        unit_cursor.left = static_cast<size_t>(length);
        dwarf_skip(&info, static_cast<size_t>(length));
        int version = dwarf_read_u16(&unit_cursor);
        if (unit_cursor.underflow_reported)
            return false;
        if (version < 2 || version > 5) {
            dwarf_cursor_error(&unit_cursor, "unrecognized DWARF version", -1);
            return false;
        }
        // Headers before version 5 have no unit type field, so they are treated as type 1.
        int unit_type = 1;
        int address_size = 0;
        if (version == 5) {
            unit_type = dwarf_read_u8(&unit_cursor);
            // Units of these two types get no record. A plain continue is enough, as info already
            // stands at the next unit.
            if (unit_type == 2 || unit_type == 6)
                continue;
            address_size = dwarf_read_u8(&unit_cursor);
        }
        // Version 5 puts the address size before the abbreviation offset, earlier versions after
        // it, hence the two separate reads of address_size.
        uint64_t abbrev_offset = dwarf_read_offset(&unit_cursor, is_dwarf64);
        if (version < 5)
            address_size = dwarf_read_u8(&unit_cursor);
        if (unit_cursor.underflow_reported)
            return false;
        auto* unit =
            static_cast<dwarf_unit*>(stack_trace_alloc(scan.state, sizeof(dwarf_unit), scan.error_callback, scan.data));
        if (unit == nullptr)
            return false;
        // Zeroing gives the defaults others rely on: lines null for "not read yet", bases of 0 and
        // an empty abbreviation table.
        memset(unit, 0, sizeof *unit);
        auto** slot = static_cast<dwarf_unit**>(
            stack_trace_vector_extend(scan.state, sizeof(dwarf_unit*), scan.error_callback, scan.data, units));
        if (slot == nullptr) {
            // The unit is not in the list yet, so free_units would not find it and it has to be
            // freed here.
            stack_trace_free(scan.state, unit, sizeof(dwarf_unit), scan.error_callback, scan.data);
            return false;
        }
        *slot = unit;
        // The unit is in the list by now, so from here on a failure leaves the cleanup to
        // free_units in dwarf_load_module.
        if (!dwarf_read_abbrevs(scan.state, abbrev_offset, sections, scan.big_endian, scan.error_callback, scan.data,
                                &unit->abbrevs))
            return false;
        // These two types have eight more header bytes before the first entry; they are read only
        // to move past them.
        if (unit_type == 4 || unit_type == 5)
            dwarf_read_u64(&unit_cursor);
        if (unit_cursor.underflow_reported)
            return false;
        unit->unit_data = unit_cursor.position;
        unit->unit_data_length = unit_cursor.left;
        // Distance from the unit's start to its first entry. A 32-bit version 4 header gives 4 + 2
        // + 4 + 1 = 11, a 32-bit version 5 header of type 1 gives 12.
        unit->unit_data_offset = static_cast<size_t>(unit_cursor.position - unit_start);
        unit->low_offset = static_cast<uint64_t>(unit_start - sections->data[debug_info]);
        // The length does not count its own field, which takes 4 bytes, or 12 in the 64-bit form.
        // A 32-bit unit at 0x40 with length 0x96 ends at 0x40 + 0x96 + 4 = 0xda.
        unit->high_offset = unit->low_offset + length + (is_dwarf64 ? 12 : 4);
        unit->version = version;
        unit->is_dwarf64 = is_dwarf64;
        unit->address_size = address_size;
        scan.unit = unit;
        if (!scan_unit_ranges(scan, &unit_cursor, 0))
            return false;
    }
    return true;
}

}  // namespace

int dwarf_load_module(stack_trace_state* state, uintptr_t load_address, const dwarf_sections* sections, int big_endian,
                      dwarf_module* alternate, stack_trace_error_callback error_callback, void* data,
                      stack_trace_lookup_function* lookup, dwarf_module** module_out)
{
    stack_trace_vector units{};
    stack_trace_vector address_map{};
    unit_scan scan{state, sections, load_address, big_endian, alternate, nullptr, error_callback, data, &address_map};
    dwarf_module* module = nullptr;
    bool ok = read_units(scan, &units);
    if (ok) {
        // The terminating entry lets dwarf_find_covering read entries[mid + 1] for the last real
        // entry; no pc is above its low.
        auto* end = static_cast<dwarf_unit_range*>(
            stack_trace_vector_extend(state, sizeof(dwarf_unit_range), error_callback, data, &address_map));
        ok = end != nullptr;
        if (ok) {
            end->low = ~static_cast<uintptr_t>(0);
            end->high = ~static_cast<uintptr_t>(0);
            end->unit = nullptr;
        }
    }
    if (ok) {
        // Allocated last, so the failure path has only the units and the map to free.
        module = static_cast<dwarf_module*>(stack_trace_alloc(state, sizeof(dwarf_module), error_callback, data));
        ok = module != nullptr;
    }
    // One bad unit gives up the whole module: nothing is linked into the state and *lookup stays
    // untouched.
    if (!ok) {
        free_units(state, &units, error_callback, data);
        if (address_map.base != nullptr)
            stack_trace_free(state, address_map.base, address_map.used + address_map.spare, error_callback, data);
        return 0;
    }
    // The terminating entry is left out of the count and so out of the sort, which keeps it in its
    // place at the end.
    size_t map_count = address_map.used / sizeof(dwarf_unit_range) - 1;
    stack_trace_vector_shrink(state, &address_map, error_callback, data);
    stack_trace_vector_shrink(state, &units, error_callback, data);
    // Read after the shrink, which takes the vector by pointer and may change its base.
    auto* map = static_cast<dwarf_unit_range*>(address_map.base);
    stack_trace_sort(map, map_count, sizeof(dwarf_unit_range), dwarf_unit_range_order);

    memset(module, 0, sizeof *module);
    module->alternate = alternate;
    module->load_address = load_address;
    module->address_map = map;
    module->address_map_count = map_count;
    module->units = static_cast<dwarf_unit**>(units.base);
    module->unit_count = units.used / sizeof(dwarf_unit*);
    // Copies the pointers and sizes, not the bytes. Units point into .debug_info, so the section
    // data must outlive the module.
    module->sections = *sections;
    module->big_endian = big_endian;
    if (module_out != nullptr)
        *module_out = module;
    auto** head = reinterpret_cast<dwarf_module**>(&state->lookup_data);
    // Comes after all fields are set, because lookups can reach the module as soon as it is in the
    // list.
    stack_trace_list_append(state, head, module);
    *lookup = dwarf_pc_info;
    return 1;
}
