/*
 * Includes bottom.h first, then defines an integer of its own.
 */
#include "bottom.h"
int middle;
