// ELF symbol tables: reading them, finding the symbol of a pc, and the
// frame fallback for modules without DWARF data.
#include <elf.h>
#include <string.h>

#include "dwarf_reader.h"
#include "elf_internal.h"

namespace {

int elf_symbol_order(const void* a, const void* b)
{
    auto* x = static_cast<const elf_symbol_entry*>(a);
    auto* y = static_cast<const elf_symbol_entry*>(b);
    if (x->address < y->address)
        return -1;
    return x->address > y->address ? 1 : 0;
}

const elf_symbol_entry* elf_symbol_match(const elf_symbol_table* table, uintptr_t pc)
{
    size_t lo = 0;
    size_t hi = table->count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const elf_symbol_entry& entry = table->entries[mid];
        if (pc < entry.address)
            hi = mid;
        else if (pc >= entry.address + entry.size)
            lo = mid + 1;
        else
            return &entry;
    }
    return nullptr;
}

uint64_t read_u64(const unsigned char* at)
{
    uint64_t value;
    memcpy(&value, at, sizeof value);
    return value;
}

}  // namespace

int elf_read_symbols(stack_trace_state* state, int descriptor, const unsigned char* image, size_t image_size,
                     uint64_t symtab_offset, uint64_t symtab_size, uint64_t strtab_offset, uint64_t strtab_size,
                     const elf_opd_data* opd, uintptr_t load_address, stack_trace_error_callback error_callback,
                     void* data)
{
    elf_mapped_range symbols{};
    if (!elf_map_range(state, descriptor, image, image_size, symtab_offset, symtab_size, error_callback, data,
                       &symbols))
        return 0;
    elf_mapped_range strings{};
    if (!elf_map_range(state, descriptor, image, image_size, strtab_offset, strtab_size, error_callback, data,
                       &strings)) {
        elf_release_range(&symbols, error_callback, data);
        return 0;
    }
    auto* symbol_bytes = static_cast<const unsigned char*>(symbols.view.data);
    auto* string_bytes = static_cast<const char*>(strings.view.data);
    size_t total = symtab_size / sizeof(Elf64_Sym);
    size_t count = 0;
    for (size_t i = 0; i < total; ++i) {
        Elf64_Sym symbol;
        memcpy(&symbol, symbol_bytes + i * sizeof symbol, sizeof symbol);
        int type = ELF64_ST_TYPE(symbol.st_info);
        if ((type == STT_OBJECT || type == STT_FUNC) && symbol.st_shndx != SHN_UNDEF)
            ++count;
    }
    size_t table_size = sizeof(elf_symbol_table) + count * sizeof(elf_symbol_entry);
    auto* table = static_cast<elf_symbol_table*>(stack_trace_alloc(state, table_size, error_callback, data));
    if (table == nullptr) {
        elf_release_range(&symbols, error_callback, data);
        elf_release_range(&strings, error_callback, data);
        return 0;
    }
    table->next = nullptr;
    table->entries = reinterpret_cast<elf_symbol_entry*>(table + 1);
    table->count = count;
    size_t at = 0;
    for (size_t i = 0; i < total; ++i) {
        Elf64_Sym symbol;
        memcpy(&symbol, symbol_bytes + i * sizeof symbol, sizeof symbol);
        int type = ELF64_ST_TYPE(symbol.st_info);
        if ((type != STT_OBJECT && type != STT_FUNC) || symbol.st_shndx == SHN_UNDEF)
            continue;
        if (symbol.st_name >= strtab_size) {
            error_callback(data, "symbol string index out of range", 0);
            stack_trace_free(state, table, table_size, error_callback, data);
            elf_release_range(&symbols, error_callback, data);
            elf_release_range(&strings, error_callback, data);
            return 0;
        }
        uint64_t value = symbol.st_value;
        if (opd != nullptr && value >= opd->address && value - opd->address + 8 <= opd->size)
            value = read_u64(opd->data + (value - opd->address));
        table->entries[at].name = string_bytes + symbol.st_name;
        table->entries[at].address = static_cast<uintptr_t>(value) + load_address;
        table->entries[at].size = static_cast<size_t>(symbol.st_size);
        ++at;
    }
    elf_release_range(&symbols, error_callback, data);
    stack_trace_sort(table->entries, count, sizeof(elf_symbol_entry), elf_symbol_order);
    auto** head = reinterpret_cast<elf_symbol_table**>(&state->symbol_data);
    stack_trace_list_append(state, head, table);
    return 1;
}

void elf_lookup_symbol(stack_trace_state* state, uintptr_t pc, stack_trace_symbol_callback symbol_callback,
                       stack_trace_error_callback, void* data)
{
    auto** head = reinterpret_cast<elf_symbol_table**>(&state->symbol_data);
    for (elf_symbol_table* table = stack_trace_load(state, head); table != nullptr;
         table = stack_trace_load(state, &table->next)) {
        const elf_symbol_entry* entry = elf_symbol_match(table, pc);
        if (entry != nullptr) {
            symbol_callback(data, pc, entry->name, entry->address, entry->size);
            return;
        }
    }
    symbol_callback(data, pc, nullptr, 0, 0);
}

void elf_report_no_symbol_table(stack_trace_state*, uintptr_t, stack_trace_symbol_callback,
                                stack_trace_error_callback error_callback, void* data)
{
    error_callback(data, "no symbol table in ELF executable", -1);
}

int elf_fallback_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                         stack_trace_error_callback error_callback, void* data)
{
    stack_trace_symbol_function lookup = stack_trace_load(state, &state->symbol_function);
    if (lookup == nullptr || lookup == elf_report_no_symbol_table) {
        error_callback(data, "no debug info in ELF executable", -1);
        return 0;
    }
    stack_trace_symbol_bridge bridge{frame_callback, error_callback, data, 0};
    lookup(state, pc, stack_trace_symbol_to_frame, stack_trace_symbol_error_to_frame, &bridge);
    return bridge.result;
}
