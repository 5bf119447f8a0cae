/*
 * Mixes an awkward file name, a dotted path and two missing headers.
 */
#include "my file#1$.h"
#include "./sub/../dot.h"
#include "missing_quoted.h"
#include <missing_angled.h>
int after;
