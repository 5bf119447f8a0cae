// The inputs named on the command line, linker options included.
#pragma once

#include <cstddef>

struct compiler_entry;

struct input_file_record {
    const char* name;
    const char* language;  // -x language, "*" for linker options, or null
    const compiler_entry* compiler;
    bool compiled;
    bool preprocessed;
};

struct input_file_list {
    input_file_record* entries = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

extern input_file_list input_files;

void record_input_file(const char* name, const char* language);
void terminate_input_list();
void clear_input_files();
