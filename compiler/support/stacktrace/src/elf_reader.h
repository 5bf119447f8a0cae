// ELF reader of the stack-trace reader: symbol tables and debug sections of
// the executable and of every loaded shared object.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "allocator.h"

struct dwarf_module;

// Reads the executable on DESCRIPTOR and all loaded objects; stores the
// file/line lookup to use through LOOKUP and the symbol lookup in the state.
int elf_setup_readers(stack_trace_state* state, const char* file, int descriptor,
                      stack_trace_error_callback error_callback, void* data, stack_trace_lookup_function* lookup);

// The debug sections, in the order the DWARF reader indexes them.
enum dwarf_section_index {
    debug_info,
    debug_line,
    debug_abbrev,
    debug_ranges,
    debug_str,
    debug_addr,
    debug_str_offsets,
    debug_line_str,
    debug_rnglists,
    debug_section_count
};

extern const char* const elf_debug_section_names[debug_section_count];

// Loads one object. Returns 1 when done, 0 on failure, -1 when the file is
// a position-independent executable whose load address is still unknown.
int elf_load_object(stack_trace_state* state, const char* file, int descriptor, const unsigned char* image,
                    size_t image_size, uintptr_t load_address, stack_trace_error_callback error_callback, void* data,
                    stack_trace_lookup_function* lookup, int* found_symbols, int* found_dwarf,
                    dwarf_module** module_out, int executable, int debug_file, const unsigned char* expected_build_id,
                    size_t expected_build_id_size);

// Looks for the separate debug file LINK of FILE in the usual places.
int elf_find_debug_by_link(stack_trace_state* state, const char* file, const char* link,
                           stack_trace_error_callback error_callback, void* data);

// Writes the build-id debug-file path into BUFFER (33 + 2 * SIZE bytes).
void elf_build_id_path(const unsigned char* build_id, size_t size, char* buffer);

// Standard CRC-32 (reflected 0xEDB88320), continued from CRC.
uint32_t stack_trace_crc32(uint32_t crc, const unsigned char* bytes, size_t size);

void elf_lookup_symbol(stack_trace_state* state, uintptr_t pc, stack_trace_symbol_callback symbol_callback,
                       stack_trace_error_callback error_callback, void* data);
void elf_report_no_symbol_table(stack_trace_state* state, uintptr_t pc, stack_trace_symbol_callback symbol_callback,
                                stack_trace_error_callback error_callback, void* data);
int elf_fallback_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                         stack_trace_error_callback error_callback, void* data);
