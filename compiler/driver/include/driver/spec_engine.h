// What the driver needs of the spec interpreter. The interpreter's sources
// (compiler/driver/spec) define these functions; a build without them links
// the stand-ins of spec_engine_absent.cpp, which cannot compile anything.
#pragma once

#include "containers/heap_vector.h"

// Applies one self spec: the switches it produces are added to the table.
void apply_self_spec(const char* spec);
// Expands a spec into arguments (new texts the caller frees); false when the
// expansion failed.
bool expand_spec_arguments(const char* spec, heap_vector<char*>* arguments);
// Configure-time default for an option class ("arch", "cpu", "tune"), applied
// as a self spec when the build configured one.
void apply_configure_defaults();
// Compiles every input and runs the link step.
void compile_inputs_and_link(const char* argv0);
// The temporary files of the run: removed at exit and by the fatal-signal
// handler; a reset forgets them without removing any.
void remove_temp_files();
void on_fatal_signal(int signal_number);
void clear_temp_file_lists();
// Fatal-signal handlers that remove the temporary files and re-raise.
void install_fatal_signal_handlers();
// The variables the children read: COLLECT_AS_OPTIONS (quoted so that every
// reader can parse it), COLLECT_TOV, COLLECT_BRENNET and OFFLOAD_TARGET_NAMES.
void export_assembler_options();
void export_driver_path(const char* argv0);
void export_lto_helper_path();
void export_offload_targets();
