/*
 * Raises the soft stack limit towards a wanted size, without lowering it or passing the hard
 * limit; on failure the old limit stays.
 */
#include "support/alloc_or_exit.h"

#include <sys/resource.h>

void raise_stack_limit(unsigned long wanted_bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return;
    rlim_t wanted = wanted_bytes;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= wanted)
        return;
    if (limit.rlim_cur == RLIM_INFINITY)
        return;
    if (limit.rlim_max != RLIM_INFINITY) {
        if (limit.rlim_cur >= limit.rlim_max)
            return;
        // With a hard limit of 16 MiB, a request for 64 MiB becomes 16 MiB.
        if (wanted > limit.rlim_max)
            wanted = limit.rlim_max;
    }
    limit.rlim_cur = wanted;
    (void)setrlimit(RLIMIT_STACK, &limit);
}
