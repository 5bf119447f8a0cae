/*
 * Hands the arguments to test_main and exits with its status.
 */
#include "fileutils/test_expression.h"

int main(int argc, char** argv) { return test_main(argc, argv); }
