/*
 * Exercises the preprocessor with a repeated include, stringizing, token pasting, a conditional
 * and variadic macros.
 */
#include "shapes.h"
#include "shapes.h"

#define STR(x) #x
/* The extra level expands the argument first, so XSTR(SHAPES_VERSION) gives "1.2" and not
   "SHAPES_VERSION". */
#define XSTR(x) STR(x)
#define CAT(a, b) a ## b
#define SHOW(...) show(__VA_ARGS__ __VA_OPT__(,) 0)

#if AREA(2, 3) == 6 && defined(SHAPES_H)
int CAT(area_, square) = AREA(SIDE, SIDE);
const char *version = XSTR(SHAPES_VERSION);
#else
#error shapes are broken
#endif

int main(void) { return SHOW(__LINE__, __COUNTER__); }
#warning demo warning: SIDE is SIDE
