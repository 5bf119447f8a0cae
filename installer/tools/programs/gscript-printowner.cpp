/*
 * Program entry: hands the command line to run_printowner and returns its status.
 */
#include "tools/owner_printer.h"

int main(int argc, char** argv) { return galdren::run_printowner(argc, argv); }
