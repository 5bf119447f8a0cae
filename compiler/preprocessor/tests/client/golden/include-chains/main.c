/*
 * Goes two headers deep, then one, and ends at level 0.
 */
#include <lib.h>
int between;
#include "local.h"
int main_level = __INCLUDE_LEVEL__;
