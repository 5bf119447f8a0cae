// The table that maps an input file to the spec that processes it.
#pragma once

#include <cstddef>

struct compiler_entry {
    const char* suffix;    // ".c", "-" or "@" followed by a language name
    const char* spec;      // "@LANGUAGE": alias; "#LANGUAGE": compiler not installed
    const char* cpp_spec;  // run by %C instead of the "cpp" spec, or null
    int combinable;
    int needs_preprocessing;
};

// The current table: the built-in rows followed by rows read from specs files.
std::size_t compiler_table_size();
const compiler_entry* compiler_table_row(std::size_t index);

// Makes the table a copy of the built-in rows (rows added earlier are freed).
void reset_compiler_table();
// Appends a row read from a specs file; both texts are kept as given.
void add_compiler_row(const char* suffix, const char* spec);

// The row for a file name (of the given length) or -x language; null when
// there is none. Reports "language %s not recognized" for an unknown language.
const compiler_entry* find_compiler_for_file(const char* name, std::size_t length, const char* language);
