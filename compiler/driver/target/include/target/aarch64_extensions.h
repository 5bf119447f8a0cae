// Extension modifiers ("+name", "+noname") and the shortest modifier suffix
// for a set of feature flags.
#pragma once

#include "containers/heap_vector.h"
#include "target/isa_flags.h"

enum modifier_parse_result {
    MODIFIER_OK = 0,
    MODIFIER_MISSING = 1,
    MODIFIER_UNKNOWN = 2
};

// Applies each modifier of text to flags. On MODIFIER_UNKNOWN the unknown
// name (a new text) goes to unknown_name when one is given.
modifier_parse_result aarch64_parse_modifiers(const char* text, isa_flags* flags, char** unknown_name);

// Appends every extension name in table order.
void aarch64_extension_candidates(heap_vector<const char*>* candidates);

// The shortest "+name"/"+noname" suffix (a new text) that turns
// default_flags into flags.
char* aarch64_extension_string(isa_flags flags, isa_flags default_flags);
