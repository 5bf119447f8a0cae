/*
 * Passes the process arguments on and returns the wizard's exit status.
 */
#include <galdren_wizard/program_entry.h>

int main(int argc, char** argv) { return run_galdren_wizard(argc, argv); }
