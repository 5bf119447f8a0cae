// The code generator behind the pass: clang for aarch64, handed preprocessed
// text once, with the pass's code-generation options translated.
#pragma once

#include "pass_settings.h"
#include "token_origins.h"

#include <string>
#include <sys/types.h>
#include <vector>

struct option_values;

// The code generator's command line for preprocessed_file written to output.
std::vector<std::string> code_generator_command(const pass_settings& settings, const option_values* values,
                                                const std::string& preprocessed_file, const std::string& output);

// A run of the code generator under way.
struct code_generation_job {
    pid_t child = 0;
    int input = -1;  // the write end of its standard input, for input "-"
    std::vector<std::string> command;
    std::string output;
    std::string assembly;    // output, or a temporary file under -fdump-final-insns
    std::string error_text;  // its standard error
    std::string serialized;  // its serialized diagnostics, or empty
    bool dump = false;
};

// Starts the code generator on input ("-": text written to job.input, which
// the caller closes when done) into output, its diagnostics serialized when
// asked. False after reporting a failure.
bool start_code_generation(const pass_settings& settings, const option_values* values, const std::string& input,
                           const std::string& output, bool serialize, code_generation_job& job);
// Waits for it and reports its diagnostics, through the diagnostic engine at
// the places the tokens came from when their origins are known; with
// -fdump-final-insns the code without its debugging parts goes to the dump
// file as well. The exit status.
int finish_code_generation(const pass_settings& settings, code_generation_job& job, const token_origins* origins);
// Ends it without looking at what it did, and removes its files.
void stop_code_generation(code_generation_job& job);
