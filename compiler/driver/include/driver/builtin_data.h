// The built-in spec texts and compiler rows, generated from the data files.
#pragma once

#include "driver/builtin_spec_ids.h"
#include "driver/compiler_table.h"

struct builtin_spec_default {
    const char* name;
    const char* text;  // null for a spec whose text is set while the driver runs
};

struct configure_default_template {
    const char* option_class;
    const char* text;
};

extern const builtin_spec_default builtin_spec_defaults[builtin_spec_count];
// Appended after the built-in specs when no specs file is read.
extern const builtin_spec_default builtin_extra_spec;
extern const char builtin_link_command_spec[];
extern const char* const builtin_self_specs[builtin_self_spec_count];
extern const configure_default_template configure_default_templates[configure_default_count];
extern const compiler_entry builtin_compiler_table[builtin_compiler_count];
