// Files removed at the end of the run, or when the current compilation fails,
// and on fatal signals.
#pragma once

void register_temp_file(const char* name, bool always, bool on_failure);
void remove_temp_files();
void remove_failure_files();
// Empties the remove-on-failure list without removing anything.
void forget_failure_files();
// Empties both lists without removing anything.
void clear_temp_file_lists();
void on_fatal_signal(int signal_number);
// For SIGINT, SIGHUP, SIGTERM and SIGPIPE, unless the parent ignored them.
void install_fatal_signal_handlers();
