// Stand-ins used when the driver is built without its spec interpreter:
// print requests and specs files work, compiling inputs does not.
#include <signal.h>

#include "diagnostics/diagnostic.h"
#include "driver/spec_engine.h"

void apply_self_spec(const char* /*spec*/) {}

bool expand_spec_arguments(const char* /*spec*/, heap_vector<char*>* /*arguments*/) { return false; }

void apply_configure_defaults() {}

void compile_inputs_and_link(const char* /*argv0*/)
{
    fatal_error(UNKNOWN_LOCATION, "this build of the driver cannot compile input files: it has no spec interpreter");
}

void remove_temp_files() {}

void on_fatal_signal(int signal_number)
{
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void clear_temp_file_lists() {}
