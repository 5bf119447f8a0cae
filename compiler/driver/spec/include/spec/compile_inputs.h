// Compiling every input and the link step.
#pragma once

void do_spec_on_infiles();
void maybe_run_linker(const char* argv0);
// The -fcompare-debug comparison; true when the dumps differ.
bool compare_debug_dumps_differ(const char* first, const char* second);
