// The client's diagnostic hook: every report of the engine becomes one line
// "file:line:column: level: message" on standard error.
#pragma once

#include "cpp_services/cpp_services.h"

#include <cstdarg>

// Set as cpp_engine::on_diagnostic. Warnings of levels 0 and 2 inside system
// headers are not issued. A fatal error ends the program with status 1 once
// the pending output has been flushed.
bool print_client_report(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                         annotated_location* location, const char* message, va_list* arguments);

// What to do before a fatal error ends the program (null: nothing).
void set_fatal_error_action(void (*action)());

// Whether an error (or worse) was issued.
bool client_reported_errors();

// The program name used for reports without a location.
inline constexpr const char CLIENT_PROGRAM_NAME[] = "preprocessor-client";
