/*
 * Runs the one script named on the command line and exits with its status.
 */
#include <cstdio>

#include "diagnostic_script.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: diagnostics-script SCRIPT\n");
        return 2;
    }
    return run_diagnostic_script(argv[1]);
}
