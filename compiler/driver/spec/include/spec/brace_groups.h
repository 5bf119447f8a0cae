// Conditional groups of the spec language and the liveness of switches.
#pragma once

#include <cstddef>

// position follows "{"; returns the position after the closing "}", or null
// when a body failed.
const char* eval_brace_group(const char* position);
// prefix_length -1: exact-name test.
bool switch_is_live(std::size_t index, int prefix_length);
void emit_switch(std::size_t index, bool omit_name);
bool switch_matches(const char* atom, std::size_t length, bool starred);
// Suppresses every switch named by S (prefix with a final "*"); keep_exported
// is "%>".
void suppress_switches(const char* name, std::size_t length, bool starred, bool keep_exported);
