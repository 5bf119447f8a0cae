// Setting up an engine from the client's command line, in the engine's
// order: options and search chains before cpp_after_options, then the
// built-in macros, the command-line definitions and the dependency targets.
#pragma once

#include "client_options.h"

#include "preprocessor/include_file.h"

#include <deque>

// The search directories handed to the engine; they must outlive it.
using search_dir_storage = std::deque<search_dir>;

// Applies the options and chains (before cpp_after_options); false after
// reporting an unknown -W name.
bool apply_client_options(cpp_engine* engine, const client_options& options, search_dir_storage& directories);

// After cpp_after_options: built-ins, -D/-U in order, -MT/-MQ targets.
void define_client_macros(cpp_engine* engine, const client_options& options);
