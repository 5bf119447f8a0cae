// The state the spec interpreter shares between its directives.
#pragma once

#include <cstddef>
#include <sys/stat.h>

#include "containers/heap_vector.h"

struct compiler_entry;

struct temp_name_entry {
    char* suffix;
    int suffix_length;
    int unique;
    char* file_name;
    int file_name_length;
    temp_name_entry* next;
};

struct spec_interp_state {
    heap_vector<const char*> child_args;
    heap_vector<const char*> response_args;
    bool in_response_group = false;
    bool arg_pending = false;
    int delete_mode = 0;
    bool arg_is_output = false;
    bool arg_is_library = false;
    bool arg_is_linker_script = false;
    bool input_from_pipe = false;
    const char* suffix_substitution = nullptr;
    int spec_function_depth = 0;
    const char* spec_function_name = nullptr;  // the innermost one running

    temp_name_entry* temp_names = nullptr;
    const char* last_temp_name = nullptr;
    std::size_t last_temp_name_length = 0;
    char* kept_temp_name = nullptr;  // owns the name -save-temps kept last

    const char* input_name = nullptr;
    std::size_t input_name_length = 0;
    const char* input_basename = nullptr;
    std::size_t basename_length = 0;
    std::size_t suffixed_basename_length = 0;
    const char* input_suffix = "";
    const compiler_entry* input_compiler = nullptr;
    std::size_t input_index = 0;
    int input_stat_state = 0;
    struct stat input_stat {};
};

extern spec_interp_state spec_state;

// Gives the argument vectors their first room and readies the driver
// obstack; safe to call more than once.
void init_spec_interpreter();
// Forgets the current command, the temporary names and the current input.
void reset_spec_interpreter();
