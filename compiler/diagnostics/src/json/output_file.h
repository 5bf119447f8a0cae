// Writing a machine-readable log to the file named after a base name.
#pragma once

#include <cstdio>
#include <cstdlib>

void report_unopenable_output(const char* name);
void report_unwritten_output(const char* name);
char* output_file_name(const char* base, const char* suffix);

// Opens base + suffix for writing and hands it to write, then closes it.
// A file that cannot be opened or written is reported on standard error;
// write is not called when the file cannot be opened.
template <typename Writer>
void write_output_file(const char* base, const char* suffix, Writer write)
{
    char* name = output_file_name(base, suffix);
    if (FILE* stream = std::fopen(name, "w")) {
        write(stream);
        if (std::fclose(stream) != 0)
            report_unwritten_output(name);
    } else {
        report_unopenable_output(name);
    }
    std::free(name);
}
