/* Walks through arithmetic, #elif chains, #ifdef, #ifndef and nesting; the not_taken names lie in
   skipped groups. */
#define ONE 1
#define TWO 2
#if ONE + TWO == 3 && defined(ONE) && !defined TWO_X
int arithmetic;
#else
int not_taken_1;
#endif
#if 0
#error not reached
#elif TWO * 3 - 1 == 5
int elif_taken;
#elif 1
int not_taken_2;
#else
int not_taken_3;
#endif
#ifdef ONE
int ifdef_taken;
#endif
#ifndef ONE
int not_taken_4;
#else
int ifndef_else;
#endif
#if (0x10 >> 2) != 4 || 'A' != 65 || UNDEFINED_NAME
int not_taken_5;
#elif -1 < 0 && 1 ? 2 : 0
/* -1 < 0 holds, so the condition comes to 2. */
int signed_compare;
#endif
#if 1
# if 0
int not_taken_6;
# else
int nested;
# endif
#endif
