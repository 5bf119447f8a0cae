/* Gives #define bad parameter lists, misplaced # and ## and bad names. */
#define X1(a,) a
#define X3(... , a)
#define X4(a b)
#define X5(a, a)
#define X6 ## y
#define X7(y) y ##
#define X8(y) #z
#define X9(...) __VA_OPT__(x
#define X10+
#define 3
#define defined
#undef X11 extra
X1 X3 X4 X5 X6 X7 X8 X9 X10
