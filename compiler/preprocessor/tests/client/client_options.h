// The command line of the test client: the language, the search
// directories, macro definitions in order, dependency output and the
// processing modes.
#pragma once

#include "preprocessor/engine.h"

#include <string>
#include <vector>

struct macro_request {
    bool define;  // false: undefine
    std::string text;  // "NAME", "NAME=VALUE" or, for an undefinition, the name
};

struct dependency_target {
    std::string name;
    bool quote;
};

struct client_options {
    cpp_language language = LANG_VAM_C17;
    std::string main_file;
    std::vector<std::string> quote_dirs;  // -iquote
    std::vector<std::string> bracket_dirs;  // -I
    std::vector<std::string> system_dirs;  // -isystem
    std::vector<macro_request> macros;
    std::string include;  // -include: a file read before the main text
    int deps_style = 0;  // 0 none, 1 user headers (-MM), 2 all headers (-M)
    std::string deps_file;  // -MF; empty: standard output
    std::vector<dependency_target> deps_targets;  // -MT, -MQ
    bool deps_phony_targets = false;  // -MP
    bool deps_missing_files = false;  // -MG
    bool traditional = false;
    bool directives_only = false;
    bool preprocessed = false;
    bool keep_comments = false;  // -C
    bool pedantic = false;
    std::vector<std::string> warnings;  // -W names
};

// Fills options from argv; on a bad command line, writes the reason to
// standard error and returns false.
bool parse_client_options(int argc, char** argv, client_options& options);

// Applies the -W names to the engine's options; false for an unknown name.
bool apply_warning_switch(cpp_option_set& options, const std::string& name);
