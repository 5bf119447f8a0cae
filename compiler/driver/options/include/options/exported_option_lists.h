// Option lists exported to child programs, and texts derived from options
// for output files and diagnostics.
#pragma once

#include <cstddef>

struct decoded_option;
struct diagnostic_engine;
struct obstack;

// Appends one pointer per quoted argument of the list, then null, to a new
// object growing on the obstack, which also holds the argument texts;
// count_out receives the argument count.
void split_exported_option_list(const char* text, obstack* stack, std::size_t* count_out);

// Appends " '-Xassembler' " and each argument in quotes to an object growing
// on the obstack.
void prefix_assembler_option_list(const char* text, obstack* stack);

// The recorded options as one new text (freed by the caller).
char* render_command_line(const decoded_option* options, std::size_t count);
// "<language> 13.3.0 <command line>", a new text.
char* render_producer_string(const char* language, const decoded_option* options, std::size_t count);

// The option name shown with a diagnostic, or null; a new text.
char* option_name_for_diagnostic(diagnostic_engine* engine, int option_index, int original_kind, int final_kind);
// The documentation address of an option, or null; a new text.
char* option_documentation_url(int option_index);

// Root of the online manual that documentation addresses start with.
extern const char* option_documentation_base_url;
