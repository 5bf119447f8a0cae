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

void install_fatal_signal_handlers()
{
    for (int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) {
        if (signal(signal_number, SIG_IGN) != SIG_IGN)
            signal(signal_number, on_fatal_signal);
    }
}

// Nothing runs children without the interpreter, so nothing is exported.
void export_assembler_options() {}
void export_driver_path(const char* /*argv0*/) {}
void export_lto_helper_path() {}
void export_offload_targets() {}
