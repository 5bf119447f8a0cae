/* Redefines macros with equal, respaced and changed bodies, then expands what is left. */
#define F(x) #x
#define F(x) # x
#define A 1
#define A 1
/* Extra space before the body does not make the definition different. */
#define A  1
#define A 2
#define __STDC_FOO 1
#define __STDC_FOO 1
#define __STDC_LIMIT_MACROS
#define __STDC_LIMIT_MACROS
#define V(...) a __VA_OPT__
#define W(...) __VA_OPT__(
#define X(y) a ## ## b
F(q) A X(1) V() W()
