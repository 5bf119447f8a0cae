/*
 * Passes the command line on and returns the runner's exit status.
 */
#include "runner/runner_program.h"

int main(int argc, char** argv) { return runner::run_galdren_runner(argc, argv); }
