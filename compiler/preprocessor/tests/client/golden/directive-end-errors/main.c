/*
 * Cuts directives off before or inside their operands.
 */
#if
#endif
#define X2(a
#define
#if 1 +
#endif
#undef
#include
#line
int end;
