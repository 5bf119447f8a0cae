/*
 * Prints one fixed greeting line and returns success.
 */
#include <stdio.h>

#define GREETING "Hello from aarch64"

int main(void)
{
    printf("%s\n", GREETING);
    return 0;
}
