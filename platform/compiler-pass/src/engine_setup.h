// Setting up the preprocessor engine from the pass settings, in the
// engine's order: options and search chains before cpp_after_options, then
// the built-in, target and command-line macros and the dependency targets.
#pragma once

#include "pass_settings.h"

#include "preprocessor/include_file.h"

#include <deque>

struct option_values;

// The engine's options from the settings and the option values.
void apply_options(cpp_engine* engine, const pass_settings& settings, const option_values* values);

// The chain: -iquote, -I, -isystem, the standard directories, -idirafter,
// each directory once; the bracket chain starts at the first -I (or later)
// directory. The records live in storage, which must outlive the engine.
// Verbose (-v): the directories dropped and the chain, on standard error.
void set_search_chains(cpp_engine* engine, const include_directories& dirs, std::deque<search_dir>& storage,
                       bool verbose);

// After cpp_after_options: the engine's built-ins and the target's macros
// (unless -undef).
void define_predefined_macros(cpp_engine* engine, const pass_settings& settings, const option_values* values);

// Then -D/-U/-A in order and the -MT/-MQ targets.
void define_command_line_macros(cpp_engine* engine, const pass_settings& settings);
