// Pieces shared by the files of the ELF reader.
#pragma once

#include "elf_reader.h"

// A file range: a real mapping, or a pointer into an in-memory image.
struct elf_mapped_range {
    stack_trace_view view;
    int must_unmap;
};

int elf_map_range(stack_trace_state* state, int descriptor, const unsigned char* image, size_t image_size,
                  uint64_t offset, size_t size, stack_trace_error_callback error_callback, void* data,
                  elf_mapped_range* range);
void elf_release_range(elf_mapped_range* range, stack_trace_error_callback error_callback, void* data);

// One object's symbols, appended to the state's list.
struct elf_symbol_entry {
    const char* name;
    uintptr_t address;
    size_t size;
};

struct elf_symbol_table {
    elf_symbol_table* next;
    elf_symbol_entry* entries;
    size_t count;
};

struct elf_opd_data {
    uint64_t address;
    const unsigned char* data;
    size_t size;
};

// Reads the symbols of section SYMTAB (its string table LINKED) and
// appends the table to the state's list.
int elf_read_symbols(stack_trace_state* state, int descriptor, const unsigned char* image, size_t image_size,
                     uint64_t symtab_offset, uint64_t symtab_size, uint64_t strtab_offset, uint64_t strtab_size,
                     const elf_opd_data* opd, uintptr_t load_address, stack_trace_error_callback error_callback,
                     void* data);

// Computes the CRC-32 of the whole file on DESCRIPTOR (0 when it cannot).
uint32_t elf_file_crc32(int descriptor, stack_trace_error_callback error_callback, void* data);

// Opens the build-id debug file, or -1.
int elf_open_build_id_file(stack_trace_state* state, const unsigned char* build_id, size_t size,
                           stack_trace_error_callback error_callback, void* data);
