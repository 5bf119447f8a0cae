#pragma once

namespace runner {

// galdren-run-qt5: returns the exit status (0 after a successful
// installation, 1 after a failed one or a bad command line).
int run_galdren_runner(int argc, char** argv);

class ExecutorWizard;

// The exit status once the event loop ended with `loop_status`: a failed
// installation ends with 1, whichever page was left.
int runner_exit_status(const ExecutorWizard& wizard, int loop_status);

}  // namespace runner
