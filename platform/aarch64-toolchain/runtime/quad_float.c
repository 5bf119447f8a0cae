/* The binary128 (long double) helpers the target C library's archive and
   conversions to long double call: comparisons and widening conversions,
   done on the bits. */
typedef unsigned long long u64;
typedef unsigned __int128 u128;

static u128 bits_of(long double value)
{
    u128 bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return bits;
}

static long double from_bits(u128 bits)
{
    long double value;
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

static const u128 sign_bit = (u128)1 << 127;

static int is_nan(u128 bits) { return (bits & ~sign_bit) > ((u128)0x7fff << 112); }

/* -1, 0 or 1 for ordered operands; 2 when either is a NaN. */
static int compare(long double a, long double b)
{
    u128 x = bits_of(a), y = bits_of(b);
    if (is_nan(x) || is_nan(y))
        return 2;
    if (((x | y) & ~sign_bit) == 0)
        return 0; /* +0 and -0 */
    int x_negative = (x & sign_bit) != 0, y_negative = (y & sign_bit) != 0;
    if (x_negative != y_negative)
        return x_negative ? -1 : 1;
    if (x == y)
        return 0;
    int magnitude_less = (x & ~sign_bit) < (y & ~sign_bit);
    return magnitude_less != x_negative ? -1 : 1;
}

int __unordtf2(long double a, long double b) { return compare(a, b) == 2; }
int __eqtf2(long double a, long double b) { return compare(a, b) != 0; }
int __netf2(long double a, long double b) { return compare(a, b) != 0; }
int __lttf2(long double a, long double b)
{
    int c = compare(a, b);
    return c == 2 ? 1 : c;
}
int __letf2(long double a, long double b)
{
    int c = compare(a, b);
    return c == 2 ? 1 : c;
}
int __gttf2(long double a, long double b)
{
    int c = compare(a, b);
    return c == 2 ? -1 : c;
}
int __getf2(long double a, long double b)
{
    int c = compare(a, b);
    return c == 2 ? -1 : c;
}

/* A binary value of the given exponent and fraction widths, widened exactly. */
static long double widen(u64 bits, int exponent_bits, int fraction_bits)
{
    const u64 fraction_mask = ((u64)1 << fraction_bits) - 1;
    const int bias = (1 << (exponent_bits - 1)) - 1;
    u128 sign = (u128)(bits >> (exponent_bits + fraction_bits)) << 127;
    u64 exponent = (bits >> fraction_bits) & ((1u << exponent_bits) - 1);
    u128 fraction = bits & fraction_mask;
    if (exponent == (u64)(1u << exponent_bits) - 1) /* infinity or NaN (quiet stays quiet) */
        return from_bits(sign | ((u128)0x7fff << 112) | (fraction << (112 - fraction_bits)));
    if (exponent == 0) {
        if (fraction == 0)
            return from_bits(sign);
        /* Subnormal: normalise. */
        int shift = 0;
        while (!(fraction & ((u128)1 << fraction_bits))) {
            fraction <<= 1;
            ++shift;
        }
        fraction &= fraction_mask;
        exponent = (u64)(1 - shift);
    }
    u128 wide_exponent = (u128)((long long)exponent - bias + 16383);
    return from_bits(sign | (wide_exponent << 112) | (fraction << (112 - fraction_bits)));
}

long double __extenddftf2(double value)
{
    u64 bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return widen(bits, 11, 52);
}

long double __extendsftf2(float value)
{
    unsigned int bits;
    __builtin_memcpy(&bits, &value, sizeof bits);
    return widen(bits, 8, 23);
}
