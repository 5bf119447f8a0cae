#define X 1
int a = X; /* # not a directive */
#if 0
int hidden;
#endif
const char *s = "#not";
#include "inc.h"
#undef X
int b = FROM_HEADER(X);
