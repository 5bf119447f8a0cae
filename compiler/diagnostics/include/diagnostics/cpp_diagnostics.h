// The preprocessor's reporting routines: they translate a message in the
// preprocessor's catalogue, choose its location and hand it to the
// diagnostic hook of the engine record. They print nothing themselves.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "cpp_services/cpp_services.h"

// Token records are kept in arrays and begin with their location; the engine
// sets the size of one record so that the token before the current one can
// be found. While it is 0, the current token's own location is used.
extern size_t cpp_token_record_size;

// Where a report about the token just read goes: see cpp_diagnostic_location.
location_t cpp_diagnostic_location(cpp_engine* engine);

bool cpp_diagnostic_with_line(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                              location_t location, unsigned column, const char* message_id, va_list* arguments);
bool cpp_diagnostic_at_token(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                             const char* message_id, va_list* arguments);

bool cpp_report(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id, ...);
bool cpp_report_warning(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...);
bool cpp_report_pedantic(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...);
bool cpp_report_syshdr_warning(cpp_engine* engine, cpp_warning_reason reason, const char* message_id, ...);
bool cpp_report_warning_at(cpp_engine* engine, cpp_warning_reason reason, annotated_location* location,
                           const char* message_id, ...);
bool cpp_report_pedantic_at(cpp_engine* engine, cpp_warning_reason reason, annotated_location* location,
                            const char* message_id, ...);
bool cpp_report_with_line(cpp_engine* engine, cpp_diagnostic_level level, location_t location, unsigned column,
                          const char* message_id, ...);
bool cpp_report_warning_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location, unsigned column,
                                  const char* message_id, ...);
bool cpp_report_pedantic_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location, unsigned column,
                                   const char* message_id, ...);
bool cpp_report_syshdr_warning_with_line(cpp_engine* engine, cpp_warning_reason reason, location_t location,
                                         unsigned column, const char* message_id, ...);
bool cpp_report_at(cpp_engine* engine, cpp_diagnostic_level level, location_t location, const char* message_id, ...);
bool cpp_report_at_ranges(cpp_engine* engine, cpp_diagnostic_level level, annotated_location* location,
                          const char* message_id, ...);
// "message: error text" for the current errno, at the current token.
bool cpp_report_errno(cpp_engine* engine, cpp_diagnostic_level level, const char* message_id);
// "file: error text" for the current errno; an empty name reads "stdout".
bool cpp_report_errno_for_file(cpp_engine* engine, cpp_diagnostic_level level, const char* file_name,
                               location_t location);
