// Turning spec texts into child command lines and running them.
#pragma once

#include "containers/heap_vector.h"

// 0 success, -1 a directive failed or "%e" was met, else a result of execute.
int do_spec_1(const char* spec, bool in_switch, const char* matched);
// Interprets a whole text into spec_state.child_args (nothing is run at the
// end of the text).
int expand_spec(const char* spec, const char* matched);
// Runs what expand_spec gathered.
int finish_spec_command();
int run_spec(const char* spec);
// Every text becomes exactly one argument.
void emit_saved_options(const heap_vector<char*>* texts);
// Finishes the pending argument, when there is one.
void end_pending_argument();
// The current text of a named spec; "" when it has none.
const char* named_spec_text(const char* name, std::size_t length);
