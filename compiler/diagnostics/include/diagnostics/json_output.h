// The JSON diagnostic output: every diagnostic becomes an object, notes nest
// under the first diagnostic of their group, and the run's diagnostics are
// written as one array at the end, to standard error or to a file.
#pragma once

#include "diagnostics/location.h"

struct diagnostic_engine;
struct json_object;

// With omit set, a program with nothing to report writes no array (and no
// file); by default it writes an empty one.
void json_output_omit_empty(bool omit);

// format 1 writes to standard error, format 2 to base_file_name + ".tov.json".
void json_output_init(diagnostic_engine* engine, const char* base_file_name, int format);
// An object with the file, line and columns of a location.
json_object* json_from_expanded_location(diagnostic_engine* engine, location_t location);
