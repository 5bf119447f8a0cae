/* Hands over to the x.h of a later search directory. */
int from_a;
#include_next <x.h>
