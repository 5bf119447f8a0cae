/* Marks directory a, then continues the search past it. */
int in_a;
#include_next <x.h>
