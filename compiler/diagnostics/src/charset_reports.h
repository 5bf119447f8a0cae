// Reports of the character-set code through the preprocessor engine's
// diagnostic hook, in the preprocessor's message catalogue. The place of
// the current token is not known here; the reports carry location 0.
#pragma once

#include "preprocessor/cpp_services.h"

bool charset_report(cpp_engine *engine, cpp_diagnostic_level level, const char *message_id, ...);
// "message: error text" for the current errno.
bool charset_report_errno(cpp_engine *engine, cpp_diagnostic_level level,
                          const char *message_id);
