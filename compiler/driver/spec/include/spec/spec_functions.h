// Functions a spec calls with "%:NAME(ARGS)".
#pragma once

using spec_function = const char* (*)(int argc, const char** argv);

struct spec_function_entry {
    const char* name;
    spec_function function;
    // The function returns a new text, freed once it is interpreted.
    bool returns_new_text = false;
};

// position follows "%:"; returns the position after ")" or null when the
// returned text failed to interpret. returned_text receives whether the
// function returned text.
const char* run_spec_function_call(const char* position, bool* returned_text, const char* matched);
const spec_function_entry* find_spec_function(const char* name, std::size_t length);
// Adds a function (a target's) after the built-in ones.
void register_spec_function(const char* name, spec_function function);

int compare_version_strings(const char* a, const char* b);
// Backslash before every backslash, blank, tab, newline, "|" and "%".
char* quote_spec_text(char* text);
// As quote_spec_text; an empty text becomes the empty-argument directive.
char* quote_spec_argument(char* text);

// Dump names of the -fcompare-debug runs (set by compare-debug-dump-opt).
extern char* compare_debug_first_dump;
extern char* compare_debug_second_dump;
void clear_compare_debug_dumps();
