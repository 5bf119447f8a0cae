// The table of saved command-line switches.
#include "driver/switch_table.h"

#include <cstdlib>
#include <cstring>

#include "support/alloc_or_exit.h"

namespace {
switch_table command_line_switches;
}

switch_table* current_switches = &command_line_switches;
switch_table* compare_debug_switches = nullptr;

void grow_switch_table(switch_table* table)
{
    table->capacity = table->capacity == 0 ? 16 : table->capacity * 2;
    table->entries =
        static_cast<saved_switch*>(realloc_or_exit(table->entries, table->capacity * sizeof(saved_switch)));
}

void record_switch(const char* text, std::size_t argument_count, const char* const* arguments, bool validated,
                   bool known)
{
    switch_table* table = current_switches;
    if (table->count + 1 >= table->capacity)
        grow_switch_table(table);
    saved_switch& entry = table->entries[table->count++];
    entry.name = text + 1;
    entry.arguments = nullptr;
    if (argument_count != 0) {
        entry.arguments = static_cast<const char**>(malloc_or_exit((argument_count + 1) * sizeof(const char*)));
        std::memcpy(entry.arguments, arguments, argument_count * sizeof(const char*));
        entry.arguments[argument_count] = nullptr;
    }
    entry.live_state = 0;
    entry.known = known;
    entry.validated = validated;
    entry.ordering = false;
}

void terminate_switch_table(switch_table* table)
{
    if (table->count + 1 > table->capacity)
        grow_switch_table(table);
    std::memset(&table->entries[table->count], 0, sizeof(saved_switch));
}

void clear_switch_table(switch_table* table)
{
    for (std::size_t i = 0; i < table->count; ++i)
        std::free(table->entries[i].arguments);
    std::free(table->entries);
    *table = switch_table{};
}
