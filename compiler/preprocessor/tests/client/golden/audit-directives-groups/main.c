/* Checks that conditions after a taken group and inside skipped ones are not evaluated, then macro
   saving and line markers. */
#define ONE 1
#if 1
#elif 1 / 0
#elif garbage (
#else
#endif
#if 0
#if garbage (
#elif 1 / 0
#endif
#elif 0
#elif ONE
int taken_elif;
#else
int not_taken_else;
#endif
#if _Pragma("TOV error \"not run\"") 1
#endif
#ifdef
#endif
#if !defined(ONE) || 1
int with_or;
#endif
#pragma push_macro("ONE")
#undef ONE
#define ONE 2
#pragma pop_macro("ONE")
int one = ONE;
#pragma push_macro("TWO")
#define TWO 2
#pragma pop_macro("TWO")
int two = TWO;
# 40 "sys.h" 3 4
int in_sys;
# 50 "main.c"
int back;
#line 60
int sixty = __LINE__;
