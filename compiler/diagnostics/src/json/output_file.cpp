/*
 * Builds the log's file name and reports failures to open or write it. Both reports read errno, so
 * they must run directly after the failing call.
 */
#include "output_file.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/diagnostic_engine.h"
#include "support/concat.h"

char* output_file_name(const char* base, const char* suffix)
{
    return concat_strings(base ? base : "", suffix, static_cast<char*>(nullptr));
}

void report_unopenable_output(const char* name)
{
    fnotice(stderr, "error: unable to open '%s' for writing: %s\n", name, std::strerror(errno));
}

void report_unwritten_output(const char* name)
{
    fnotice(stderr, "error: unable to write '%s': %s\n", name, std::strerror(errno));
}
