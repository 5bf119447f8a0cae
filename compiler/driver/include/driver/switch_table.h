// The saved command-line switches that specs test and copy into child
// command lines.
#pragma once

#include <cstddef>

// Live-state bits of a saved switch.
enum : unsigned {
    SW_IN_FORCE = 0x1,
    SW_OVERRIDDEN = 0x2,
    SW_SUPPRESSED = 0x4,
    SW_SUPPRESSED_FOR_GOOD = 0x8,
    SW_KEEP_EXPORTED = 0x10,
};

struct saved_switch {
    const char* name;        // the option text after its leading "-" (borrowed)
    const char** arguments;  // owned, null-terminated, or null
    unsigned live_state;
    bool known;
    bool validated;
    bool ordering;
};

struct switch_table {
    saved_switch* entries = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
};

// The table in use (the compare-debug run swaps in a second one).
extern switch_table* current_switches;
// The switches of the second compilation of -fcompare-debug, or null.
extern switch_table* compare_debug_switches;

void grow_switch_table(switch_table* table);
// Appends a switch; text keeps its "-", arguments are copied.
void record_switch(const char* text, std::size_t argument_count, const char* const* arguments, bool validated,
                   bool known);
// Appends the empty entry that ends the table (not counted).
void terminate_switch_table(switch_table* table);
// Frees the argument arrays and the entries.
void clear_switch_table(switch_table* table);
