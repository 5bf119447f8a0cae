/*
 * Reads its level after a nested include, when it must be 1 again.
 */
#include <sysdef.h>
int lib_level = __INCLUDE_LEVEL__;
