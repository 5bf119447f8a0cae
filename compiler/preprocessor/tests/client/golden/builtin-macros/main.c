/* Expands the built-in macros directly, through another macro and on both sides of an include. */
int line = __LINE__;
const char *file = __FILE__;
const char *base = __BASE_FILE__;
int level = __INCLUDE_LEVEL__;
int counters[] = { __COUNTER__, __COUNTER__, __COUNTER__ };
#define L __LINE__
int invoked =
 L;
int stdc = __STDC__, hosted = __STDC_HOSTED__;
long version = __STDC_VERSION__;
#include "sub/inc.h"
int after = __LINE__;
