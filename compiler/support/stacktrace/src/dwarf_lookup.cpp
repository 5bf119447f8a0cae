// Answering a pc: the unit that covers it, its row, its function and the
// chain of calls inlined at it.
#include <string.h>

#include "dwarf_reader.h"

namespace {

// The all-ones address is also the low of the terminating entry dwarf_load_module puts after its
// address map, so lookups turn it away before searching.
constexpr uintptr_t no_pc = ~static_cast<uintptr_t>(0);

// Marks a unit whose line program could not be read. Null in unit->lines means not read yet, so
// this value must be ruled out before the pointer is used as an array.
dwarf_line* const unusable_lines = reinterpret_cast<dwarf_line*>(~static_cast<uintptr_t>(0));

// Finds the last row whose pc is not above the one given. With rows at 0x10, 0x20 and 0x20 and a
// terminating row at 0x30, pc 0x24 gives the second 0x20 row; a pc below 0x10 gives null.
const dwarf_line* find_row(const dwarf_line* lines, size_t count, uintptr_t pc)
{
    size_t lo = 0;
    size_t hi = count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        // For the last row, lines[mid + 1] is lines[count], so the table needs a terminating row
        // beyond the counted ones.
        if (pc < lines[mid].pc)
            hi = mid;
        else if (pc >= lines[mid + 1].pc)
            lo = mid + 1;
        else
            return &lines[mid];
    }
    return nullptr;
}

// The unit's file name made absolute with its compilation directory.
bool absolute_file_name(stack_trace_state* state, dwarf_unit* unit, stack_trace_error_callback error_callback,
                        void* data, const char** out)
{
    // A unit without a file name leaves *out null and still succeeds; false means only that the
    // allocation failed.
    if (unit->absolute_file_name == nullptr && unit->file_name != nullptr) {
        const char* name = unit->file_name;
        if (name[0] != '/' && unit->comp_dir != nullptr) {
            size_t directory_length = strlen(unit->comp_dir);
            size_t name_length = strlen(name);
            // The two extra bytes hold the slash and the final null: "/src" and "a.c" need 4 + 3 +
            // 2 = 9.
            auto* joined =
                static_cast<char*>(stack_trace_alloc(state, directory_length + name_length + 2, error_callback, data));
            if (joined == nullptr)
                return false;
            memcpy(joined, unit->comp_dir, directory_length);
            joined[directory_length] = '/';
            memcpy(joined + directory_length + 1, name, name_length + 1);
            name = joined;
        }
        stack_trace_store(state, &unit->absolute_file_name, name);
    }
    *out = stack_trace_load(state, &unit->absolute_file_name);
    return true;
}

// Reads the unit's lines and functions the first time they are needed.
void read_unit_tables(stack_trace_state* state, dwarf_module* module, dwarf_unit* unit,
                      stack_trace_error_callback error_callback, void* data)
{
    dwarf_line_header header;
    dwarf_line* lines = nullptr;
    size_t line_count = 0;
    if (!dwarf_read_line_program(state, module, unit, &header, error_callback, data, &lines, &line_count)) {
        // The mark stops later lookups from reading the same line program again.
        stack_trace_store(state, &unit->lines, unusable_lines);
        return;
    }
    dwarf_function_range* functions = nullptr;
    size_t function_count = 0;
    // Function records are optional: without them the rows still give file and line, and frames
    // just carry no function name.
    if (!dwarf_read_unit_functions(state, module, unit, &header, error_callback, data, &functions, &function_count)) {
        functions = nullptr;
        function_count = 0;
    }
    dwarf_free_line_header(state, &header, error_callback, data);
    // The lines pointer is what lookups test, so it is stored last; whoever finds it set must also
    // find the counts and functions.
    stack_trace_store(state, &unit->line_count, line_count);
    stack_trace_store(state, &unit->function_count, function_count);
    stack_trace_store(state, &unit->functions, functions);
    stack_trace_store(state, &unit->lines, lines);
}

int dwarf_report_inlined(uintptr_t pc, const dwarf_function* function, stack_trace_frame_callback frame_callback,
                         void* data, const char** file, int* line)
{
    if (function->inlined_count == 0 || pc == no_pc)
        return 0;
    dwarf_function_range* range = dwarf_find_covering(function->inlined, function->inlined_count, pc);
    if (range == nullptr)
        return 0;
    const dwarf_function* inlined = range->function;
    // The innermost call is reported first. If g, inlined in f at a.c:30, covers a pc whose row is
    // g.h:5, the callback gets g at g.h:5, and f is then reported at a.c:30.
    int result = dwarf_report_inlined(pc, inlined, frame_callback, data, file, line);
    if (result != 0)
        return result;
    // After this frame, *file and *line become the call site, which is the position inside the
    // enclosing function that the caller reports next.
    result = frame_callback(data, pc, *file, *line, inlined->name);
    if (result != 0)
        return result;
    *file = inlined->call_file;
    *line = inlined->call_line;
    return 0;
}

}  // namespace

int dwarf_lookup_in_module(stack_trace_state* state, dwarf_module* module, uintptr_t pc,
                           stack_trace_frame_callback frame_callback, stack_trace_error_callback error_callback,
                           void* data, int* found)
{
    *found = 0;
    if (pc == no_pc || module->address_map_count == 0)
        return 0;
    dwarf_unit_range* entry = dwarf_find_covering(module->address_map, module->address_map_count, pc);
    if (entry == nullptr)
        return 0;
    // Overlapping units can share a pc. This steps back from a unit already marked unusable, as
    // long as the preceding entry covers the pc too.
    while (entry > module->address_map && entry[-1].low <= pc && entry[-1].high > pc &&
           stack_trace_load(state, &entry->unit->lines) == unusable_lines)
        --entry;
    *found = 1;
    dwarf_unit* unit = entry->unit;
    dwarf_line* lines = stack_trace_load(state, &unit->lines);
    if (lines == nullptr) {
        read_unit_tables(state, module, unit, error_callback, data);
        lines = stack_trace_load(state, &unit->lines);
    }
    if (lines == unusable_lines)
        return frame_callback(data, pc, nullptr, 0, nullptr);

    const dwarf_line* row = find_row(lines, stack_trace_load(state, &unit->line_count), pc);
    if (row == nullptr) {
        const char* file = nullptr;
        // Clearing *found lets dwarf_pc_info go on to the next module.
        if (!absolute_file_name(state, unit, error_callback, data, &file)) {
            *found = 0;
            return 0;
        }
        return frame_callback(data, pc, file, 0, nullptr);
    }
    dwarf_function_range* functions = stack_trace_load(state, &unit->functions);
    size_t function_count = stack_trace_load(state, &unit->function_count);
    dwarf_function_range* range = functions == nullptr ? nullptr : dwarf_find_covering(functions, function_count, pc);
    if (range == nullptr)
        return frame_callback(data, pc, row->file, row->line, nullptr);
    const char* file = row->file;
    int line = row->line;
    // Moves file and line outward past the inlined calls, so the last callback gets the position
    // in the enclosing function itself.
    int result = dwarf_report_inlined(pc, range->function, frame_callback, data, &file, &line);
    if (result != 0)
        return result;
    return frame_callback(data, pc, file, line, range->function->name);
}

int dwarf_pc_info(stack_trace_state* state, uintptr_t pc, stack_trace_frame_callback frame_callback,
                  stack_trace_error_callback error_callback, void* data)
{
    auto** head = reinterpret_cast<dwarf_module**>(&state->lookup_data);
    for (dwarf_module* module = stack_trace_load(state, head); module != nullptr;
         module = stack_trace_load(state, &module->next)) {
        int found = 0;
        // A nonzero result comes from the callback and ends the walk at once.
        int result = dwarf_lookup_in_module(state, module, pc, frame_callback, error_callback, data, &found);
        if (result != 0)
            return result;
        if (found)
            return 0;
    }
    // No module covers the pc, yet the callback still gets one frame, with the address alone.
    return frame_callback(data, pc, nullptr, 0, nullptr);
}
