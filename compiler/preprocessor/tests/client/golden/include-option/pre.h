/* Must be read before main.c, which relies on FROM_PRE. */
#define FROM_PRE 1
int pre;
