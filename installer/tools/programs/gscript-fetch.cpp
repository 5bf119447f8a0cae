/*
 * Program entry: hands the command line to run_fetcher and returns its status.
 */
#include "tools/fetcher.h"

int main(int argc, char** argv) { return galdren::run_fetcher(argc, argv); }
