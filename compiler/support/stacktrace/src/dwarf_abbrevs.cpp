// Abbreviation tables of DWARF units.
#include "dwarf_reader.h"

namespace {

// Loads the abbreviation table at a given section offset and uses it to identify the entries of a
// unit. Loading walks the bytes twice, once to count and once to fill arrays of the exact size,
// then sorts by code so that lookups can use a binary search. Reading an entry takes a code from
// the cursor and looks it up in the loaded table. Both walks must consume the same bytes for the
// same input.
int abbrev_order(const void* a, const void* b)
{
    auto* x = static_cast<const dwarf_abbrev*>(a);
    auto* y = static_cast<const dwarf_abbrev*>(b);
    if (x->code < y->code)
        return -1;
    return x->code > y->code ? 1 : 0;
}

// Skips one entry's attribute list; returns the number of attributes.
size_t skip_attributes(dwarf_cursor* cursor)
{
    // The closing pair of zeros is consumed but not counted. An underflow also reads as zero, so
    // callers test the cursor's flag to tell the two apart.
    size_t count = 0;
    for (;;) {
        uint64_t name = dwarf_read_uleb128(cursor);
        uint64_t form = dwarf_read_uleb128(cursor);
        if (cursor->underflow_reported || name == 0)
            return count;
        // This form keeps its value in the abbreviation itself; leaving it unread would put every
        // later pair out of step.
        if (form == DW_FORM_implicit_const)
            dwarf_read_sleb128(cursor);
        ++count;
    }
}

// Releases a partly built table. Only the first FILLED entries have a valid ATTRS, while COUNT is
// the allocated length and gives the size of the array.
void free_entries(stack_trace_state* state, dwarf_abbrev* entries, size_t filled, size_t count,
                  stack_trace_error_callback error_callback, void* data)
{
    for (size_t i = 0; i < filled; ++i) {
        if (entries[i].attrs != nullptr)
            stack_trace_free(state, entries[i].attrs, entries[i].attr_count * sizeof(dwarf_abbrev_attr), error_callback,
                             data);
    }
    stack_trace_free(state, entries, count * sizeof(dwarf_abbrev), error_callback, data);
}

}  // namespace

int dwarf_read_abbrevs(stack_trace_state* state, uint64_t offset, const dwarf_sections* sections, int big_endian,
                       stack_trace_error_callback error_callback, void* data, dwarf_abbrev_table* table)
{
    // The table is emptied first and filled in only at the end, so after a failure it holds no
    // freed pointers.
    table->count = 0;
    table->abbrevs = nullptr;
    size_t size = sections->size[debug_abbrev];
    // This also refuses any offset into an empty section, and it keeps the subtraction below from
    // wrapping.
    if (offset >= size) {
        error_callback(data, "abbrev offset out of range", 0);
        return 0;
    }
    dwarf_cursor start{".debug_abbrev",
                       sections->data[debug_abbrev],
                       sections->data[debug_abbrev] + offset,
                       size - static_cast<size_t>(offset),
                       big_endian,
                       error_callback,
                       data,
                       0};
    // START stays at the first abbreviation so that the second walk can begin again there.
    dwarf_cursor cursor = start;
    size_t count = 0;
    for (;;) {
        uint64_t code = dwarf_read_uleb128(&cursor);
        if (cursor.underflow_reported)
            return 0;
        // Code 0 ends the table.
        if (code == 0)
            break;
        // The tag and the children flag only need to be passed over while counting.
        dwarf_read_uleb128(&cursor);
        dwarf_read_u8(&cursor);
        skip_attributes(&cursor);
        if (cursor.underflow_reported)
            return 0;
        ++count;
    }
    // A table without abbreviations is valid: it succeeds with a null array.
    if (count == 0)
        return 1;
    auto* entries =
        static_cast<dwarf_abbrev*>(stack_trace_alloc(state, count * sizeof(dwarf_abbrev), error_callback, data));
    if (entries == nullptr)
        return 0;
    cursor = start;
    for (size_t i = 0; i < count; ++i) {
        dwarf_abbrev& entry = entries[i];
        entry.code = dwarf_read_uleb128(&cursor);
        entry.tag = static_cast<int>(dwarf_read_uleb128(&cursor));
        entry.has_children = dwarf_read_u8(&cursor);
        // Attributes are counted on a copy of the cursor, leaving the real one at the first pair
        // for the loop that stores them.
        dwarf_cursor counting = cursor;
        entry.attr_count = skip_attributes(&counting);
        entry.attrs = nullptr;
        if (entry.attr_count > 0) {
            entry.attrs = static_cast<dwarf_abbrev_attr*>(
                stack_trace_alloc(state, entry.attr_count * sizeof(dwarf_abbrev_attr), error_callback, data));
            if (entry.attrs == nullptr) {
                free_entries(state, entries, i, count, error_callback, data);
                return 0;
            }
        }
        for (size_t a = 0; a < entry.attr_count; ++a) {
            entry.attrs[a].name = static_cast<int>(dwarf_read_uleb128(&cursor));
            entry.attrs[a].form = static_cast<int>(dwarf_read_uleb128(&cursor));
            entry.attrs[a].implicit_constant =
                entry.attrs[a].form == DW_FORM_implicit_const ? dwarf_read_sleb128(&cursor) : 0;
        }
        // Takes the closing pair of zeros, which the loop above does not reach.
        dwarf_read_uleb128(&cursor);
        dwarf_read_uleb128(&cursor);
        if (cursor.underflow_reported) {
            free_entries(state, entries, i + 1, count, error_callback, data);
            return 0;
        }
    }
    // dwarf_find_abbrev depends on this order, both for its direct guess and for its search.
    stack_trace_sort(entries, count, sizeof(dwarf_abbrev), abbrev_order);
    table->count = count;
    table->abbrevs = entries;
    return 1;
}

const dwarf_abbrev* dwarf_find_abbrev(const dwarf_abbrev_table* table, uint64_t code,
                                      stack_trace_error_callback error_callback, void* data)
{
    // When codes run 1, 2, 3 and so on, code N is at index N - 1 and no search is needed. With
    // codes 1, 2, 5, a lookup of 5 exceeds the count of 3 and goes to the search. Testing for at
    // least 1 keeps CODE - 1 from wrapping.
    if (code >= 1 && code <= table->count && table->abbrevs[code - 1].code == code)
        return &table->abbrevs[code - 1];
    size_t lo = 0;
    size_t hi = table->count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const dwarf_abbrev& entry = table->abbrevs[mid];
        if (code < entry.code)
            hi = mid;
        else if (code > entry.code)
            lo = mid + 1;
        else
            return &entry;
    }
    error_callback(data, "invalid abbreviation code", 0);
    return nullptr;
}

dwarf_entry_read dwarf_read_entry(dwarf_cursor* cursor, const dwarf_abbrev_table* table,
                                  stack_trace_error_callback error_callback, void* data, const dwarf_abbrev** abbrev)
{
    uint64_t code = dwarf_read_uleb128(cursor);
    // An underflow returns 0, so it must be tested before 0 is taken as the end of the siblings.
    if (cursor->underflow_reported)
        return dwarf_entry_read::failed;
    if (code == 0)
        return dwarf_entry_read::end_of_siblings;
    *abbrev = dwarf_find_abbrev(table, code, error_callback, data);
    return *abbrev == nullptr ? dwarf_entry_read::failed : dwarf_entry_read::entry;
}
