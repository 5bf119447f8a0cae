// Reports of the character-set and source-reading code through the
// preprocessor engine's diagnostic hook, in the preprocessor's message
// catalogue. Where no location is given the place of the current token is
// not known here, and the report carries location 0.
#pragma once

#include "cpp_services/cpp_services.h"

bool reader_report(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id, ...);
bool reader_report_at(cpp_engine* engine, cpp_diagnostic_level level, location_t location, const char* message_id, ...);
// "message: error text" for the current errno.
bool reader_report_errno(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id);
// "file: error text" for the current errno; an empty name is "stdout".
bool reader_report_errno_for_file(cpp_engine* engine, cpp_diagnostic_level level, const char* file,
                                  location_t location);
