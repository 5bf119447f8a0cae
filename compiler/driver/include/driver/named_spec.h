// Named specs: the texts that "%(name)" and the directives run, and the
// list -dumpspecs prints.
#pragma once

#include <cstddef>

#include "driver/builtin_spec_ids.h"

struct named_spec {
    const char* name;
    const char* text;            // own slot of specs created at run time
    const char** text_variable;  // where the current text lives
    named_spec* next;
    int name_length;
    bool user_set;
    bool owned;
    const char* default_text;
};

// The current texts of the built-in specs, read directly by the directives.
extern const char* builtin_spec_texts[builtin_spec_count];
inline const char*& spec_text(builtin_spec_id id) { return builtin_spec_texts[id]; }
// True when the "cross_compile" spec says this is a native compiler.
inline bool native_compiler()
{
    const char* text = spec_text(SPEC_CROSS_COMPILE);
    return text != nullptr && text[0] == '0';
}
// The text run by the link step.
extern const char* link_command_spec;

// Takes ownership of a text read from a specs file.
void set_link_command_spec(char* text);

// The list: null until the first definition.
named_spec* named_spec_list();
named_spec* find_named_spec(const char* name, std::size_t length);

void init_spec_defaults();
void define_spec(const char* name, const char* text, bool user_set);
void set_static_spec(const char** text_variable, const char* text, bool owned);
// Creates the list from the built-in table when no specs file was read.
void build_default_link_specs();
// The runtime-library spec for one library name, a new text.
char* init_runtime_lib_spec(const char* static_name, const char* eh_name);
// Frees the created specs and gives the built-in ones their defaults back.
void reset_named_specs();
// "*name:\ntext\n\n" for every spec in list order, then the link command.
void dump_specs();
