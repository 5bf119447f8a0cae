/*
 * Reaches bottom.h through middle.h, then defines one integer itself.
 */
#include "middle.h"
int top;
