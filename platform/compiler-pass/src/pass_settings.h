// What the command line of the compiler pass asks for, once decoded: the
// preprocessor's requests in their order, the options handed on to the code
// generator and the outputs.
#pragma once

#include "preprocessor/engine.h"

#include <string>
#include <vector>

enum class pass_mode {
    compile,             // preprocess, then generate code
    preprocess_only,     // -E, -M, -MM
    preprocessed_input,  // -fpreprocessed: generate code only
};

enum class macro_action {
    define,
    undefine,
    assert,
    unassert
};

struct macro_request {
    macro_action action;
    std::string text;
};

struct dependency_target {
    std::string name;
    bool quote;  // -MQ
};

struct include_directories {
    std::string prefix;                   // -iprefix
    std::vector<std::string> quote;       // -iquote
    std::vector<std::string> bracket;     // -I, -iwithprefixbefore
    std::vector<std::string> system;      // -isystem
    std::vector<std::string> after;       // -idirafter, -iwithprefix
    bool no_standard = false;             // -nostdinc
    bool quote_skips_source_dir = false;  // -I-: the includer's directory is not searched
};

// The options in force that the predefined macros depend on.
struct code_generation_state {
    int optimize = 0;  // -O level
    bool optimize_size = false;
    bool fast_math = false;
    bool finite_math = false;
    // The target's math functions set no errno unless -fmath-errno.
    bool math_errno = false;
    int pic = 2;  // 0, 1 (-fpic, -fpie) or 2 (-fPIC, -fPIE): position-independent code by default
    int pie = 2;
    bool signed_char = false;
    int stack_protector = 0;  // 0 none, 1 -fstack-protector, 2 -all, 3 -strong, 4 -explicit
    bool exceptions = false;
};

struct pass_settings {
    pass_mode mode = pass_mode::compile;
    bool cxx = false;
    bool assembler = false;  // -lang-asm
    cpp_language language = LANG_VAM_C17;
    const char* clang_standard = "-std=gnu17";
    bool strict_iso = false;
    std::string input;
    std::string output;  // empty: standard output (-E) or the input's base name with ".s"

    std::vector<macro_request> macros;
    std::vector<std::string> imacros;
    std::vector<std::string> includes;
    include_directories directories;
    std::vector<std::string> warnings;                   // -W names the engine knows
    std::vector<std::string> unknown_negative_warnings;  // -Wno- options of no known warning

    int deps_style = 0;                   // 0 none, 1 user headers, 2 all headers
    bool deps_instead_of_output = false;  // -M, -MM
    std::string deps_file;                // -MF, or the file of -MD/-MMD
    std::vector<dependency_target> deps_targets;

    bool traditional = false;       // -traditional (with -E)
    std::string exec_charset;       // -fexec-charset=
    std::string wide_exec_charset;  // -fwide-exec-charset=
    std::string input_charset;      // -finput-charset=
    bool dollars_given = false;     // -f[no-]dollars-in-identifiers
    int extended_identifiers = -1;  // -f[no-]extended-identifiers; -1 the language's default
    int track_expansion = 2;        // -ftrack-macro-expansion=
    std::string dump_letters;       // the preprocessor's -d letters: M D N I U

    // The code generator's command line beyond the fixed target options.
    std::vector<std::string> code_generation;
    code_generation_state state;
    std::string optimization = "-O0";
    bool debug_toggle = false;     // -gtoggle
    std::string final_insns_dump;  // -fdump-final-insns=

    std::vector<std::string> help_requests;
    bool show_version = false;     // -version: the code generator's command line too
    bool version_request = false;  // --version: the version, and nothing compiled

    // Whether -d asked for the preprocessor's dump of that letter.
    bool dumps(char letter) const { return dump_letters.find(letter) != std::string::npos; }
};
