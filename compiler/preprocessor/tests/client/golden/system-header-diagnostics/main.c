/*
 * Uses the macro left over from a header that defines it twice.
 */
#include <s.h>
int a = A;
