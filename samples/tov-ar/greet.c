/*
 * Prints a greeting for a name and counts calls in a global.
 */
#include <stdio.h>

int greet_count;

void greet(const char *name)
{
    ++greet_count;
    printf("hello, %s\n", name);
}
