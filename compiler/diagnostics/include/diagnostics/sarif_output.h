// The SARIF 2.1.0 diagnostic output: every diagnostic becomes a result of one
// run, and the whole log is written at the end, to standard error or to a
// file.
#pragma once

struct diagnostic_engine;

void sarif_init_for_stderr(diagnostic_engine* engine);
// Writes base_file_name + ".sarif".
void sarif_init_for_file(diagnostic_engine* engine, const char* base_file_name);

// With omit set, a log without results or notifications is not written; by
// default it is.
void sarif_output_omit_empty(bool omit);
