// The ELF and DWARF readers on an in-memory ELF image, followed by lookups
// of pcs spread over the image's address space.
#include <stdint.h>
#include <string.h>

#include "dwarf_reader.h"
#include "elf_reader.h"
#include "fuzz_memory.h"

namespace {

void ignore_error(void*, const char*, int) {}
int ignore_frame(void*, uintptr_t, const char*, int, const char*) { return 0; }
void ignore_symbol(void*, uintptr_t, const char*, uintptr_t, uintptr_t) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_memory_begin();
    // Created after recording starts, so its pages are released with the rest at the end of the
    // run.
    stack_trace_state* state = stack_trace_create_state(nullptr, 0, ignore_error, nullptr);
    if (state != nullptr) {
        // Preset so that the lookups below have a function to call even if loading does not supply
        // a DWARF one.
        stack_trace_lookup_function lookup = elf_fallback_pc_info;
        int found_symbols = 0;
        int found_dwarf = 0;
        // The image is passed as memory with its size, and -1 stands in place of a file
        // descriptor.
        int result = elf_load_object(state, "fuzz-image", -1, data, size, 0, ignore_error, nullptr, &lookup,
                                     &found_symbols, &found_dwarf, nullptr, 0, 0, nullptr, 0);
        if (result > 0) {
            // This harness calls the loader directly, so it sets the symbol function itself before
            // the loop calls it.
            state->symbol_function = found_symbols ? elf_lookup_symbol : elf_report_no_symbol_table;
            // The step of 0x3b gives 556 addresses, many of them unaligned.
            for (uintptr_t pc = 0; pc < 0x8000; pc += 0x3b) {
                lookup(state, pc, ignore_frame, ignore_error, nullptr);
                state->symbol_function(state, pc, ignore_symbol, ignore_error, nullptr);
            }
        }
    }
    fuzz_memory_end();
    return 0;
}
