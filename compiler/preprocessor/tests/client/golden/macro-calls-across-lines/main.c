/* Spreads calls over lines, with one macro name that gets no arguments. */
#define f(a, b) a + b __LINE__
int x = f(1,
          2);
int y = __LINE__;
#define g(x) x
g
+ 1;
g (
) g(
last)
