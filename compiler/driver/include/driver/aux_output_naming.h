// Naming of auxiliary outputs (dumps, kept temporaries, split debug files).
#pragma once

#include <cstddef>

struct decoded_option;

// The index of the only input that is compiled, -1 when none, -2 when several.
int sole_compiled_input();
// Settles dump_dir, dump_base, dump_base_ext and output_base after the
// command line was processed.
void settle_aux_output_names();
// The last adjustment when the link step starts.
void adjust_aux_output_names_for_link();
// The name the outputs of a run go by: the output named by -o, or null. The
// driver's own diagnostics file is named after it (else after the program):
// an input's name is the compiler pass's, whose file must not be replaced.
const char* run_output_basename(const decoded_option* options, std::size_t count);
