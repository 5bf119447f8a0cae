/* Defines a function returning zero, then names puts at file scope. */
int f(void) { return 0 }
#include <stdio.h>
puts ("x\ty");
