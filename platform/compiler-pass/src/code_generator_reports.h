// The code generator's diagnostics, reported through the diagnostic engine
// at the places in the user's source that the preprocessed text's tokens
// came from.
#pragma once

#include "serialized_diagnostics.h"
#include "token_origins.h"

#include <vector>

struct line_map_set;

// Reports each diagnostic with its notes as one group. Warnings the code
// generator keeps quiet about inside macro expansions are dropped where the
// tokens came from such an expansion.
void report_code_generator_diagnostics(const std::vector<serialized_diagnostic>& diagnostics,
                                       const token_origins& origins, line_map_set* maps);

// The code generator's option of the diagnostic being reported when the
// option table has no row for it ("-Werror=" for a warning made an error),
// or null.
char* code_generator_option_name(int requested_kind, int final_kind);
