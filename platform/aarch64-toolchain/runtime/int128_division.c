/* 128-bit integer division, which the target has no instruction for:
   the helpers the compiler pass calls for __int128 operands. */
typedef unsigned __int128 u128;
typedef __int128 s128;

static u128 divide(u128 dividend, u128 divisor, u128* remainder)
{
    u128 quotient = 0;
    u128 rest = 0;
    for (int bit = 127; bit >= 0; --bit) {
        rest = (rest << 1) | ((dividend >> bit) & 1);
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= (u128)1 << bit;
        }
    }
    if (remainder)
        *remainder = rest;
    return quotient;
}

u128 __udivti3(u128 a, u128 b) { return divide(a, b, 0); }

u128 __umodti3(u128 a, u128 b)
{
    u128 rest;
    divide(a, b, &rest);
    return rest;
}

s128 __divti3(s128 a, s128 b)
{
    int negative = (a < 0) != (b < 0);
    u128 q = divide(a < 0 ? -(u128)a : (u128)a, b < 0 ? -(u128)b : (u128)b, 0);
    return negative ? -(s128)q : (s128)q;
}

s128 __modti3(s128 a, s128 b)
{
    u128 rest;
    divide(a < 0 ? -(u128)a : (u128)a, b < 0 ? -(u128)b : (u128)b, &rest);
    return a < 0 ? -(s128)rest : (s128)rest;
}
