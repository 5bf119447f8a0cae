/*
 * Hands the arguments to install_main and returns its result as exit status.
 */
#include "install/install_program.h"

int main(int argc, char** argv) { return install_main(argc, argv); }
