/* Issues _Pragma from macros and arguments, at line starts and after indentation. */
#define PUSH _Pragma("clang diagnostic push")
#define AGAIN PUSH
#define ID(x) x
ID(_Pragma("x") z)
PUSH
int a;
AGAIN
ID(_Pragma("pack(1)") int b;)
  PUSH
int c;
PUSH
