// Directives that produce file names: inputs, outputs, temporaries and
// directory options.
#pragma once

#include <cstddef>

void select_input_file(const char* name);

struct prefixed_dir_request {
    const char* option;
    const char* appended;
    std::size_t appended_length;
    bool omit_relative;
    bool separate_options;
};
void* emit_prefixed_dir(char* directory, void* request);

// Each returns the position after what it consumed; letter is the directive.
void append_base_name(bool with_suffix);
const char* expand_temporary_name(const char* spec, const char* position, char letter);
void emit_input_names();
void emit_output_names();
void emit_startfile_dirs();
void emit_include_options();
