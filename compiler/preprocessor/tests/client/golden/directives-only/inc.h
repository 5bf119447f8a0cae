/* Defines the function-like macro that main.c calls after the include. */
int inc;
#define FROM_HEADER(x) (x + 1)
