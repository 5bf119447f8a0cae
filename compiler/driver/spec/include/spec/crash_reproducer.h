// Reproducing an internal compiler error of a compiler pass for a bug report.
#pragma once

void generate_crash_reproducer(const char** arguments);
bool files_identical(const char* first, const char* second);
