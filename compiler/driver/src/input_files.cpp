// The list of inputs in command-line order.
#include "driver/input_files.h"

#include <cstdlib>
#include <cstring>

#include "support/alloc_or_exit.h"

// Keeps the inputs in one growing array that always has a spare slot after the last entry, so
// terminate_input_list can write a zeroed end record there.
input_file_list input_files;

namespace {
void grow_input_list()
{
    input_files.capacity = input_files.capacity == 0 ? 16 : input_files.capacity * 2;
    input_files.entries = static_cast<input_file_record*>(
        realloc_or_exit(input_files.entries, input_files.capacity * sizeof(input_file_record)));
}
}  // namespace

void record_input_file(const char* name, const char* language)
{
    // Grows one entry early: at count 15 of 16 it doubles to 32, which keeps the end slot free.
    if (input_files.count + 1 >= input_files.capacity)
        grow_input_list();
    input_files.entries[input_files.count++] = input_file_record{name, language, nullptr, false, false};
}

void terminate_input_list()
{
    // Needed for an empty list, which has no array yet.
    if (input_files.count + 1 > input_files.capacity)
        grow_input_list();
    std::memset(&input_files.entries[input_files.count], 0, sizeof(input_file_record));
}

void clear_input_files()
{
    std::free(input_files.entries);
    input_files = input_file_list{};
}
