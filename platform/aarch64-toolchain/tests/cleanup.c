/* Cleanups that run on leaving a scope, compiled with -fexceptions: the
   object names the unwinder's resume and personality routine. */
#include <stdio.h>

static void done(int* value) { printf("cleanup %d\n", *value); }

static void work(int n)
{
    int value __attribute__((cleanup(done))) = n;
    printf("work %d\n", value);
}

int main(void)
{
    work(3);
    return 0;
}
