/* Saves and restores X, so a reads 2 and b reads 1. */
#define X 1
#pragma push_macro("X")
#undef X
#define X 2
int a = X;
#pragma pop_macro("X")
int b = X;
