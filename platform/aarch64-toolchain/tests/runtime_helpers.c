/* Code the compiler leaves to the runtime archive: binary128 long double
   arithmetic and conversions, 128-bit integer division, and the outline
   atomic helpers. Each line printed is checked by the test. */
#include <stdio.h>

unsigned __aarch64_ldadd4_acq_rel(unsigned value, unsigned* address);
unsigned __aarch64_cas8_acq(unsigned long long expected, unsigned long long desired, unsigned long long* address);

int main(int argc, char** argv)
{
    (void)argv;
    int c = argc + 1; /* 2, unknown to the compiler */
    long double x = c;
    x = x * 3.5L / 1.25L;
    printf("arith %.4Lf\n", x);
    unsigned long long big = (unsigned long long)c << 62;
    long double wide = big;
    printf("from unsigned %.1Lf\n", wide);
    printf("to int %d %lld\n", (int)(x * 10), (long long)(wide / 3));
    printf("compare %d %d %d\n", x > 5.5L, x < (long double)c, x == 5.6L + 0.0L * c);
    printf("narrow %.6f %.6f\n", (double)(x - 0.1L), (double)(float)(x + 0.25L));
    __int128 n = (__int128)c << 100;
    unsigned __int128 u = ((unsigned __int128)c << 120) + 12345;
    printf("int128 %lld %lld %llu\n", (long long)(n / 7 >> 90), (long long)(-n % 1000003),
           (unsigned long long)(u % 1000000007u));
    unsigned counter = 40;
    unsigned before = __aarch64_ldadd4_acq_rel((unsigned)c, &counter);
    unsigned long long slot = 7;
    unsigned long long seen = __aarch64_cas8_acq(7, 9, &slot);
    printf("atomics %u %u %llu %llu\n", before, counter, seen, slot);
    return 0;
}
