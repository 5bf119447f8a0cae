// Reporting a file that could not be opened: a fatal error, a warning, or
// only a dependency entry, depending on the dependency-output settings.
#pragma once

#include "preprocessor/include_file.h"

void report_open_failure(cpp_engine* engine, include_file* file, bool angled, location_t location);
