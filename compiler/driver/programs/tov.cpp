// The compiler driver program.
#include "driver/driver.h"

int main(int argc, char** argv) { return tov_main(argc, argv); }
