/*
 * Program entry: ignores its arguments and exits with run_executor's status.
 */
#include "tools/executor.h"

int main(int, char**) { return galdren::run_executor(); }
