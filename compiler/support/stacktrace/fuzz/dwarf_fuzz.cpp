// The DWARF reader on sections cut from the input: nine 4-byte sizes, then
// the sections one after another.
#include <stdint.h>
#include <string.h>

#include "dwarf_reader.h"
#include "fuzz_memory.h"

namespace {

// Errors are expected on arbitrary input and do not count as findings.
void ignore_error(void*, const char*, int) {}
// Zero keeps the walk going, so inlined levels are visited too.
int ignore_frame(void*, uintptr_t, const char*, int, const char*) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t header = 4 * debug_section_count;
    if (size < header)
        return 0;
    dwarf_sections sections{};
    size_t at = header;
    for (int i = 0; i < debug_section_count; ++i) {
        uint32_t length;
        // Copied bytewise because the input need not be aligned for a 32-bit read.
        memcpy(&length, data + 4 * i, 4);
        // Cuts a size to the bytes left. If 30 bytes remain and the length says 100, the section
        // gets 30 and all later ones are empty.
        size_t take = length < size - at ? length : size - at;
        sections.data[i] = data + at;
        sections.size[i] = take;
        at += take;
    }
    // Recording must start before the state is created, so that its pages are taken back as well.
    fuzz_memory_begin();
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    stack_trace_lookup_function lookup = nullptr;
    dwarf_module* module = nullptr;
    if (state != nullptr &&
        dwarf_load_module(state, 0, &sections, 0, nullptr, ignore_error, nullptr, &lookup, &module)) {
        // Lookups at every range start and a little inside.
        for (size_t i = 0; i < module->address_map_count && i < 64; ++i) {
            dwarf_pc_info(state, module->address_map[i].low, ignore_frame, ignore_error, nullptr);
            dwarf_pc_info(state, module->address_map[i].low + 5, ignore_frame, ignore_error, nullptr);
        }
        // Also asks for 119 fixed addresses, 0x45 apart, whether or not a range covers them.
        for (uintptr_t pc = 0; pc < 0x2000; pc += 0x45)
            dwarf_pc_info(state, pc, ignore_frame, ignore_error, nullptr);
    }
    // From here on the state and module must not be used, as their pages may be gone.
    fuzz_memory_end();
    return 0;
}
