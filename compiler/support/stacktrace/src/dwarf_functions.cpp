// Function records of a unit: subprograms with their names and ranges,
// and the tables of calls inlined into them.
#include <string.h>

#include "dwarf_reader.h"

namespace {

// Specification and abstract-origin chains longer than this are damage
// (or a cycle) and give no name.
constexpr int max_reference_depth = 16;

struct function_context {
    stack_trace_state* state;
    dwarf_module* module;
    dwarf_unit* unit;
    const dwarf_line_header* header;
    stack_trace_error_callback error_callback;
    void* data;
};

int dwarf_function_range_order(const void* a, const void* b)
{
    auto* x = static_cast<const dwarf_function_range*>(a);
    auto* y = static_cast<const dwarf_function_range*>(b);
    if (int order = dwarf_compare_ranges(x->low, x->high, y->low, y->high))
        return order;
    const char* xn = x->function != nullptr ? x->function->name : "";
    const char* yn = y->function != nullptr ? y->function->name : "";
    return strcmp(xn, yn);
}

bool is_linkage_name(int name) { return name == DW_AT_linkage_name || name == DW_AT_MIPS_linkage_name; }

// Finishes a range vector into a sorted table with its end entry.
bool finish_table(stack_trace_state* state, stack_trace_vector* vector, bool detach,
                  stack_trace_error_callback error_callback, void* data, dwarf_function_range** table, size_t* count)
{
    size_t entries = vector->used / sizeof(dwarf_function_range);
    auto* end = static_cast<dwarf_function_range*>(
        stack_trace_vector_extend(state, sizeof(dwarf_function_range), error_callback, data, vector));
    if (end == nullptr)
        return false;
    *end = dwarf_function_range{~static_cast<uintptr_t>(0), ~static_cast<uintptr_t>(0), nullptr};
    void* base;
    if (detach) {
        base = stack_trace_vector_detach(state, vector, error_callback, data);
    } else {
        stack_trace_vector_shrink(state, vector, error_callback, data);
        base = vector->base;
    }
    stack_trace_sort(base, entries, sizeof(dwarf_function_range), dwarf_function_range_order);
    *table = static_cast<dwarf_function_range*>(base);
    *count = entries;
    return true;
}

const char* dwarf_name_from_reference(dwarf_module* module, dwarf_unit* unit, int is_alternate,
                                      const dwarf_form_value& value, stack_trace_error_callback error_callback,
                                      void* data, int depth)
{
    switch (value.kind) {
    case dwarf_value_info_reference: {
        dwarf_unit* target = dwarf_unit_by_offset(module, value.number);
        if (target == nullptr)
            return nullptr;
        return dwarf_name_at_offset(module, target, value.number - target->low_offset, is_alternate, error_callback,
                                    data, depth);
    }
    case dwarf_value_unit_reference:
    case dwarf_value_unsigned:
        return dwarf_name_at_offset(module, unit, value.number, is_alternate, error_callback, data, depth);
    case dwarf_value_alternate_info_reference: {
        dwarf_module* alternate = module->alternate;
        if (alternate == nullptr)
            return nullptr;
        dwarf_unit* target = dwarf_unit_by_offset(alternate, value.number);
        if (target == nullptr)
            return nullptr;
        return dwarf_name_at_offset(alternate, target, value.number - target->low_offset, 1, error_callback, data,
                                    depth);
    }
    default:
        return nullptr;
    }
}

bool dwarf_read_functions(function_context& context, uint64_t base_address, dwarf_cursor* cursor,
                          stack_trace_vector* functions, stack_trace_vector* inlined, int depth)
{
    dwarf_unit* unit = context.unit;
    dwarf_module* module = context.module;
    while (cursor->left > 0) {
        const dwarf_abbrev* abbrev = nullptr;
        switch (dwarf_read_entry(cursor, &unit->abbrevs, context.error_callback, context.data, &abbrev)) {
        case dwarf_entry_read::failed:
            return false;
        case dwarf_entry_read::end_of_siblings:
            return true;
        case dwarf_entry_read::entry:
            break;
        }
        bool is_function = abbrev->tag == DW_TAG_subprogram || abbrev->tag == DW_TAG_entry_point ||
                           abbrev->tag == DW_TAG_inlined_subroutine;
        bool is_unit = abbrev->tag == DW_TAG_compile_unit || abbrev->tag == DW_TAG_skeleton_unit;
        stack_trace_vector* target = abbrev->tag == DW_TAG_inlined_subroutine ? inlined : functions;
        dwarf_function* function = nullptr;
        if (is_function) {
            function = static_cast<dwarf_function*>(
                stack_trace_alloc(context.state, sizeof(dwarf_function), context.error_callback, context.data));
            if (function == nullptr)
                return false;
            memset(function, 0, sizeof *function);
        }
        dwarf_pc_range range{};
        bool have_linkage_name = false;
        for (size_t i = 0; i < abbrev->attr_count; ++i) {
            const dwarf_abbrev_attr& attr = abbrev->attrs[i];
            dwarf_form_value value{};
            if (!dwarf_read_form_value(attr.form, attr.implicit_constant, cursor, unit->is_dwarf64, unit->version,
                                       unit->address_size, &module->sections, module->alternate, &value))
                return false;
            if (is_unit && attr.name == DW_AT_low_pc) {
                if (value.kind == dwarf_value_address) {
                    base_address = value.number;
                } else if (value.kind == dwarf_value_address_index) {
                    uintptr_t resolved;
                    if (!dwarf_resolve_address_index(&module->sections, unit->addr_base, unit->address_size,
                                                     module->big_endian, value.number, context.error_callback,
                                                     context.data, &resolved))
                        return false;
                    base_address = resolved;
                }
            }
            if (function == nullptr)
                continue;
            switch (attr.name) {
            case DW_AT_call_file:
                if (value.kind == dwarf_value_unsigned) {
                    if (value.number >= context.header->filenames_count) {
                        context.error_callback(context.data, "invalid file number in DW_AT_call_file attribute", 0);
                        return false;
                    }
                    function->call_file = context.header->filenames[value.number];
                }
                break;
            case DW_AT_call_line:
                if (value.kind == dwarf_value_unsigned)
                    function->call_line = static_cast<int>(value.number);
                break;
            case DW_AT_name:
                if (function->name == nullptr &&
                    !dwarf_resolve_string(&module->sections, unit->is_dwarf64, module->big_endian,
                                          unit->str_offsets_base, &value, context.error_callback, context.data,
                                          &function->name))
                    return false;
                break;
            case DW_AT_linkage_name:
            case DW_AT_MIPS_linkage_name: {
                const char* name = nullptr;
                if (!dwarf_resolve_string(&module->sections, unit->is_dwarf64, module->big_endian,
                                          unit->str_offsets_base, &value, context.error_callback, context.data, &name))
                    return false;
                if (name != nullptr) {
                    function->name = name;
                    have_linkage_name = true;
                }
                break;
            }
            case DW_AT_abstract_origin:
            case DW_AT_specification:
                if (!have_linkage_name && attr.form != DW_FORM_ref_sig8) {
                    const char* name =
                        dwarf_name_from_reference(module, unit, 0, value, context.error_callback, context.data, 0);
                    if (name != nullptr)
                        function->name = name;
                }
                break;
            case DW_AT_low_pc:
            case DW_AT_high_pc:
            case DW_AT_ranges:
                dwarf_note_pc_attribute(attr.name, &value, &range);
                break;
            default:
                break;
            }
        }
        if (function != nullptr &&
            (function->name == nullptr || (!range.have_ranges && !(range.have_low && range.have_high)))) {
            stack_trace_free(context.state, function, sizeof(dwarf_function), context.error_callback, context.data);
            function = nullptr;
        }
        if (function != nullptr &&
            !dwarf_collect_ranges(context.state, &module->sections, module->load_address, module->big_endian, unit,
                                  base_address, &range, dwarf_append_function_range, function, context.error_callback,
                                  context.data, target))
            return false;
        if (!abbrev->has_children)
            continue;
        if (depth >= 256)
            return false;
        if (function == nullptr) {
            if (!dwarf_read_functions(context, base_address, cursor, functions, inlined, depth + 1))
                return false;
            continue;
        }
        stack_trace_vector nested{};
        if (!dwarf_read_functions(context, base_address, cursor, functions, &nested, depth + 1))
            return false;
        if (nested.used > 0 && !finish_table(context.state, &nested, false, context.error_callback, context.data,
                                             &function->inlined, &function->inlined_count))
            return false;
    }
    return true;
}

}  // namespace

dwarf_unit* dwarf_unit_by_offset(dwarf_module* module, uint64_t offset)
{
    size_t lo = 0;
    size_t hi = module->unit_count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        dwarf_unit* unit = module->units[mid];
        if (offset < unit->low_offset)
            hi = mid;
        else if (offset >= unit->high_offset)
            lo = mid + 1;
        else
            return unit;
    }
    return nullptr;
}

const char* dwarf_name_at_offset(dwarf_module* module, dwarf_unit* unit, uint64_t offset, int is_alternate,
                                 stack_trace_error_callback error_callback, void* data, int depth)
{
    if (depth >= max_reference_depth)
        return nullptr;
    if (offset < unit->unit_data_offset || offset - unit->unit_data_offset >= unit->unit_data_length) {
        error_callback(data, "abstract origin or specification out of range", 0);
        return nullptr;
    }
    size_t skip = static_cast<size_t>(offset - unit->unit_data_offset);
    dwarf_cursor cursor{".debug_info",
                        unit->unit_data,
                        unit->unit_data + skip,
                        unit->unit_data_length - skip,
                        module->big_endian,
                        error_callback,
                        data,
                        0};
    uint64_t code = dwarf_read_uleb128(&cursor);
    if (code == 0) {
        error_callback(data, "invalid abstract origin or specification", 0);
        return nullptr;
    }
    const dwarf_abbrev* abbrev = dwarf_find_abbrev(&unit->abbrevs, code, error_callback, data);
    if (abbrev == nullptr)
        return nullptr;
    const char* name = nullptr;
    for (size_t i = 0; i < abbrev->attr_count; ++i) {
        const dwarf_abbrev_attr& attr = abbrev->attrs[i];
        dwarf_form_value value{};
        if (!dwarf_read_form_value(attr.form, attr.implicit_constant, &cursor, unit->is_dwarf64, unit->version,
                                   unit->address_size, &module->sections, is_alternate ? nullptr : module->alternate,
                                   &value))
            return nullptr;
        if (is_linkage_name(attr.name)) {
            const char* linkage = nullptr;
            if (dwarf_resolve_string(&module->sections, unit->is_dwarf64, module->big_endian, unit->str_offsets_base,
                                     &value, error_callback, data, &linkage) &&
                linkage != nullptr)
                return linkage;
        } else if (attr.name == DW_AT_specification) {
            if (attr.form == DW_FORM_ref_sig8)
                continue;
            const char* specified =
                dwarf_name_from_reference(module, unit, is_alternate, value, error_callback, data, depth + 1);
            if (specified != nullptr)
                name = specified;
        } else if (attr.name == DW_AT_name && name == nullptr) {
            if (!dwarf_resolve_string(&module->sections, unit->is_dwarf64, module->big_endian, unit->str_offsets_base,
                                      &value, error_callback, data, &name))
                name = nullptr;
        }
    }
    return name;
}

int dwarf_read_unit_functions(stack_trace_state* state, dwarf_module* module, dwarf_unit* unit,
                              const dwarf_line_header* header, stack_trace_error_callback error_callback, void* data,
                              dwarf_function_range** functions, size_t* count)
{
    *functions = nullptr;
    *count = 0;
    function_context context{state, module, unit, header, error_callback, data};
    stack_trace_vector fresh{};
    stack_trace_vector* vector = state->threaded ? &fresh : &module->function_vector;
    dwarf_cursor cursor{".debug_info",
                        unit->unit_data,
                        unit->unit_data,
                        unit->unit_data_length,
                        module->big_endian,
                        error_callback,
                        data,
                        0};
    if (!dwarf_read_functions(context, 0, &cursor, vector, vector, 0)) {
        vector->spare += vector->used;
        vector->used = 0;
        if (state->threaded && fresh.base != nullptr)
            stack_trace_free(state, fresh.base, fresh.used + fresh.spare, error_callback, data);
        return 0;
    }
    if (vector->used == 0)
        return 1;
    return finish_table(state, vector, !state->threaded, error_callback, data, functions, count) ? 1 : 0;
}
