/* Shows whether text after a failed include still reaches the output. */
int a;
#include "nope.h"
int b;
