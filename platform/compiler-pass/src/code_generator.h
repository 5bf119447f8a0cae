// The code generator behind the pass: clang for aarch64, handed preprocessed
// text once, with the pass's code-generation options translated.
#pragma once

#include "pass_settings.h"
#include "token_origins.h"

#include <string>
#include <vector>

struct option_values;

// The code generator's command line for preprocessed_file written to output.
std::vector<std::string> code_generator_command(const pass_settings& settings, const option_values* values,
                                                const std::string& preprocessed_file, const std::string& output);

// Runs the command (its first element found on PATH), its standard error
// into error_file when one is named; the exit status, or 1 after reporting
// a failure to run it or its death by a signal.
int run_command(const std::vector<std::string>& command, const std::string& error_file = std::string());

// Generates code for preprocessed_file into output; with -fdump-final-insns
// the code without its debugging parts goes to the dump file as well. With
// the origins of the text's tokens, the code generator's diagnostics are
// reported through the diagnostic engine at the places they came from.
int generate_code(const pass_settings& settings, const option_values* values, const std::string& preprocessed_file,
                  const std::string& output, const token_origins* origins = nullptr);
