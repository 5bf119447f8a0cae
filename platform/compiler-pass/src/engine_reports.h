// The preprocessor engine's reports, issued through the diagnostic engine.
#pragma once

#include "cpp_services/cpp_services.h"

#include <cstdarg>

// Set as cpp_engine::on_diagnostic: each report becomes a diagnostic of the
// global diagnostic engine (quoted source, fix-its, colours and the
// machine-readable formats apply), warnings under the -W option of their
// reason.
bool report_through_diagnostics(cpp_engine* engine, cpp_diagnostic_level level, cpp_warning_reason reason,
                                annotated_location* location, const char* message, va_list* arguments);

// What to do before a fatal report ends the program (null: nothing).
void set_fatal_report_action(void (*action)());
