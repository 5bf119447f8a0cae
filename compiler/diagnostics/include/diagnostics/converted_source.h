// Whole source files read into memory and converted to UTF-8.
#pragma once

#include <cstddef>

#include "cpp_services/cpp_services.h"

// A converted file: free block when done; data and length are the text.
struct converted_source {
    unsigned char* block;
    const unsigned char* data;
    size_t length;
};

// Opens the record's path (an empty path is standard input); false with the
// error number saved in the record. A directory fails with ENOENT.
bool cpp_open_source_file(cpp_source_file_record* record);
// Reads the opened file and converts it from charset to UTF-8. With a
// reader, problems are reported at location.
bool cpp_read_source_file(cpp_engine* reader, cpp_source_file_record* record, location_t location, const char* charset);
// The whole file converted, silently; all null and 0 on failure.
converted_source cpp_read_converted_source(const char* path, const char* charset);
