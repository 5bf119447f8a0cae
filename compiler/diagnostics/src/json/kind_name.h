// The name of a diagnostic kind in the machine-readable outputs.
#pragma once

#include "diagnostics/diagnostic_kind.h"

struct json_string;

// The kind's untranslated text without its trailing ": " ("error", "fatal
// error"); a text that has none fails the internal check named check.
json_string* json_kind_name(diagnostic_kind kind, const char* check);
